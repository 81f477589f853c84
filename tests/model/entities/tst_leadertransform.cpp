#include "model/entities/dxfleader.h"

#include <QJsonArray>
#include <QtTest>

using namespace Corva;

namespace {

QJsonObject leaderWith(const QJsonValue& transform)
{
    QJsonObject leader{{QStringLiteral("text"), QStringLiteral("N")}};
    if (!transform.isUndefined()) {
        leader.insert(QStringLiteral("transform"), transform);
    }
    return leader;
}

bool sameArray(const QJsonArray& a, const QJsonArray& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (std::abs(a.at(i).toDouble() - b.at(i).toDouble()) > 1e-12) {
            return false;
        }
    }
    return true;
}

} // namespace

class TestLeaderTransform : public QObject
{
    Q_OBJECT
private slots:
    void translationOfPlainLeader();
    void rotationComposesAfterStoredMatrix();
    void malformedMatrixCountsAsIdentity_data();
    void malformedMatrixCountsAsIdentity();
    void twoStepsEqualOneProduct();
    void emptyLeaderStaysEmpty();
};

void TestLeaderTransform::translationOfPlainLeader()
{
    const QJsonObject out =
        DxfLeader::transformed(leaderWith(QJsonValue::Undefined), QTransform::fromTranslate(10, -5));
    QVERIFY(sameArray(out.value(QStringLiteral("transform")).toArray(),
                      QJsonArray{1, 0, 0, 1, 10, -5}));
    QCOMPARE(out.value(QStringLiteral("text")).toString(), QStringLiteral("N"));
}

void TestLeaderTransform::rotationComposesAfterStoredMatrix()
{
    QTransform rotate;
    rotate.rotate(90);
    const QJsonObject out =
        DxfLeader::transformed(leaderWith(QJsonArray{1, 0, 0, 1, 10, -5}), rotate);
    QVERIFY(sameArray(out.value(QStringLiteral("transform")).toArray(),
                      QJsonArray{0, 1, -1, 0, 5, 10}));
}

void TestLeaderTransform::malformedMatrixCountsAsIdentity_data()
{
    QTest::addColumn<QJsonValue>("stored");
    QTest::newRow("fiveNumbers") << QJsonValue(QJsonArray{1, 0, 0, 1, 3});
    QTest::newRow("string") << QJsonValue(QStringLiteral("1,0,0,1,0,0"));
}

void TestLeaderTransform::malformedMatrixCountsAsIdentity()
{
    QFETCH(QJsonValue, stored);
    const QJsonObject out =
        DxfLeader::transformed(leaderWith(stored), QTransform::fromTranslate(2, 3));
    QVERIFY(sameArray(out.value(QStringLiteral("transform")).toArray(),
                      QJsonArray{1, 0, 0, 1, 2, 3}));
}

void TestLeaderTransform::twoStepsEqualOneProduct()
{
    QTransform t1 = QTransform::fromTranslate(4, 1);
    t1.rotate(30);
    const QTransform t2 = QTransform::fromScale(2, 2) * QTransform::fromTranslate(-7, 5);
    const QJsonObject start = leaderWith(QJsonArray{1, 0, 0, 1, 1, 1});
    const QJsonObject twice = DxfLeader::transformed(DxfLeader::transformed(start, t1), t2);
    const QJsonObject once = DxfLeader::transformed(start, t1 * t2);
    QVERIFY(sameArray(twice.value(QStringLiteral("transform")).toArray(),
                      once.value(QStringLiteral("transform")).toArray()));
}

void TestLeaderTransform::emptyLeaderStaysEmpty()
{
    QVERIFY(DxfLeader::transformed(QJsonObject(), QTransform::fromTranslate(1, 1)).isEmpty());
}

QTEST_GUILESS_MAIN(TestLeaderTransform)
#include "tst_leadertransform.moc"
