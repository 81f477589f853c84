#include "model/lot/lot.h"
#include "model/lot/sharedvertexnumbering.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Corva;

namespace {

using Ring = QList<QPointF>;

Lot lotOf(const Ring& ring, const QString& labelPrefix = QString())
{
    Lot lot;
    QList<Vertex> vertices;
    for (qsizetype i = 0; i < ring.size(); ++i) {
        Vertex v;
        v.pos = Vec3{ring.at(i).x(), ring.at(i).y(), 0.0};
        v.id = labelPrefix.isEmpty() ? QString() : labelPrefix + QString::number(i + 1);
        vertices.append(v);
    }
    lot.vertices = vertices;
    return lot;
}

QString labelText(const QList<Lot>& lots)
{
    QStringList perLot;
    for (const Lot& lot : lots) {
        QStringList ids;
        for (const Vertex& v : lot.vertices) {
            ids.append(v.id);
        }
        perLot.append(ids.join(QLatin1Char(',')));
    }
    return perLot.join(QLatin1Char('|'));
}

void run(const QString& form, QList<Lot>& lots)
{
    if (form == QLatin1String("shared")) {
        SharedVertexNumbering::renumberShared(lots);
    } else if (form == QLatin1String("sharedReference")) {
        SharedVertexNumbering::renumberSharedReference(lots);
    } else if (form == QLatin1String("perimetric")) {
        SharedVertexNumbering::renumberPerimetric(lots);
    } else {
        SharedVertexNumbering::renumberPerimetricReference(lots);
    }
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const Ring kSquareA{{0, 0}, {10, 0}, {10, 10}, {0, 10}};
const Ring kSquareB{{10, 0}, {20, 0}, {20, 10}, {10, 10}};

} // namespace

Q_DECLARE_METATYPE(QList<Ring>)

class TstSharedVertexNumbering : public QObject
{
    Q_OBJECT

private slots:
    void labels_data();
    void labels();
    void fastFormLeavesCorrectLotsUntouched_data();
    void fastFormLeavesCorrectLotsUntouched();
    void referenceFormsAlwaysRewrite_data();
    void referenceFormsAlwaysRewrite();
    void reorderRestartsFromFirstLot();
    void environmentChoosesReferenceFormForGood();
};

void TstSharedVertexNumbering::labels_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QList<Ring>>("rings");
    QTest::addColumn<QString>("expected");

    const double e = 1e-5;
    for (const char* form : {"shared", "sharedReference"}) {
        const QByteArray f(form);
        QTest::newRow(f + "/adjacentLotsShareSide")
            << QString::fromLatin1(f) << QList<Ring>{kSquareA, kSquareB} << "1,2,3,4|2,5,6,3";
        QTest::newRow(f + "/withinToleranceShares")
            << QString::fromLatin1(f)
            << QList<Ring>{kSquareA, Ring{{10 + 0.9 * e, 0.9 * e}, {20, 0}, {20, 10}}}
            << "1,2,3,4|2,5,6";
        QTest::newRow(f + "/beyondToleranceEast")
            << QString::fromLatin1(f)
            << QList<Ring>{kSquareA, Ring{{10 + 1.1 * e, 0}, {20, 0}, {20, 10}}} << "1,2,3,4|5,6,7";
        QTest::newRow(f + "/beyondToleranceNorth")
            << QString::fromLatin1(f)
            << QList<Ring>{kSquareA, Ring{{10, 1.1 * e}, {20, 0}, {20, 10}}} << "1,2,3,4|5,6,7";
        QTest::newRow(f + "/acrossCellBorder")
            << QString::fromLatin1(f)
            << QList<Ring>{Ring{{1.99999e-5, 5}, {30, 5}, {30, 9}},
                           Ring{{2.00001e-5, 5}, {40, 5}, {40, 9}}}
            << "1,2,3|1,4,5";
        QTest::newRow(f + "/closingVertexRepeatsFirst")
            << QString::fromLatin1(f) << QList<Ring>{Ring{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}
            << "1,2,3,1";
        QTest::newRow(f + "/onlyFirstMetPositionsCount")
            << QString::fromLatin1(f) << QList<Ring>{Ring{{0, 0}, {0.8 * e, 0}, {1.6 * e, 0}}}
            << "1,1,2";
        QTest::newRow(f + "/nonFiniteGetsOwnNumber")
            << QString::fromLatin1(f)
            << QList<Ring>{Ring{{kNan, 0}, {5, 5}, {kNan, 0}},
                           Ring{{std::numeric_limits<double>::infinity(), 0}, {5, 5}}}
            << "1,2,3|4,2";
        QTest::newRow(f + "/labelsArePlainDigits")
            << QString::fromLatin1(f) << QList<Ring>{kSquareA} << "1,2,3,4";
        QTest::newRow(f + "/emptyLotSkipped")
            << QString::fromLatin1(f) << QList<Ring>{Ring{}, kSquareA} << "|1,2,3,4";
    }
    for (const char* form : {"perimetric", "perimetricReference"}) {
        const QByteArray f(form);
        QTest::newRow(f + "/restartsInEveryLot")
            << QString::fromLatin1(f) << QList<Ring>{kSquareA, kSquareB} << "1,2,3,4|1,2,3,4";
        QTest::newRow(f + "/closingVertexNumberedN")
            << QString::fromLatin1(f) << QList<Ring>{Ring{{0, 0}, {10, 0}, {10, 10}, {0, 0}}}
            << "1,2,3,4";
        QTest::newRow(f + "/emptyLotSkipped")
            << QString::fromLatin1(f) << QList<Ring>{Ring{}, kSquareB} << "|1,2,3,4";
    }
}

void TstSharedVertexNumbering::labels()
{
    QFETCH(QString, form);
    QFETCH(QList<Ring>, rings);
    QFETCH(QString, expected);
    QList<Lot> lots;
    for (const Ring& ring : rings) {
        lots.append(lotOf(ring, QStringLiteral("P")));
    }
    run(form, lots);
    QCOMPARE(labelText(lots), expected);
}

void TstSharedVertexNumbering::fastFormLeavesCorrectLotsUntouched_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("shared") << "shared";
    QTest::newRow("perimetric") << "perimetric";
}

void TstSharedVertexNumbering::fastFormLeavesCorrectLotsUntouched()
{
    QFETCH(QString, form);
    QList<Lot> lots{lotOf(kSquareA, QStringLiteral("P")), lotOf(kSquareB, QStringLiteral("P"))};
    run(form, lots);
    for (const Lot& lot : lots) {
        QVERIFY(lot.metrics_dirty);
        lot.recalcMetrics();
        QVERIFY(!lot.metrics_dirty);
    }
    const QList<Lot> snapshot = lots; // shares every vertex list
    const QString before = labelText(lots);
    run(form, lots);
    QCOMPARE(labelText(lots), before);
    for (qsizetype i = 0; i < lots.size(); ++i) {
        QVERIFY(!lots.at(i).metrics_dirty);
        QCOMPARE(lots.at(i).vertices.constData(), snapshot.at(i).vertices.constData());
    }
    QCOMPARE(lots.constData(), snapshot.constData());
}

void TstSharedVertexNumbering::referenceFormsAlwaysRewrite_data()
{
    QTest::addColumn<QString>("form");
    QTest::newRow("sharedReference") << "sharedReference";
    QTest::newRow("perimetricReference") << "perimetricReference";
}

void TstSharedVertexNumbering::referenceFormsAlwaysRewrite()
{
    QFETCH(QString, form);
    QList<Lot> lots{lotOf(kSquareA)};
    run(form, lots);
    lots.first().recalcMetrics();
    run(form, lots);
    QVERIFY(lots.first().metrics_dirty);
    QCOMPARE(labelText(lots), QStringLiteral("1,2,3,4"));
}

void TstSharedVertexNumbering::reorderRestartsFromFirstLot()
{
    QList<Lot> lots{lotOf(kSquareA), lotOf(kSquareB)};
    SharedVertexNumbering::renumberShared(lots);
    lots.swapItemsAt(0, 1);
    SharedVertexNumbering::renumberShared(lots);
    QCOMPARE(labelText(lots), QStringLiteral("1,2,3,4|5,1,4,6"));
}

void TstSharedVertexNumbering::environmentChoosesReferenceFormForGood()
{
    // The reference forms rewrite every lot and mark its metrics stale even when the labels are
    // already right, which tells them apart from the fast forms. The variable is read when each
    // scheme is first used in the process (no other test here goes through renumber).
    qputenv("CORVANTIS_DISABLE_SHARED_VERTEX_GRID", "1");
    for (const bool shared : {true, false}) {
        QList<Lot> lots{lotOf(kSquareA)};
        SharedVertexNumbering::renumber(lots, shared);
        lots.first().recalcMetrics();
        SharedVertexNumbering::renumber(lots, shared);
        QVERIFY(lots.first().metrics_dirty);
    }
    qunsetenv("CORVANTIS_DISABLE_SHARED_VERTEX_GRID");
    QList<Lot> lots{lotOf(kSquareA), lotOf(kSquareB)};
    SharedVertexNumbering::renumber(lots, true);
    QCOMPARE(labelText(lots), QStringLiteral("1,2,3,4|2,5,6,3"));
    lots.first().recalcMetrics();
    SharedVertexNumbering::renumber(lots, true);
    QVERIFY(lots.first().metrics_dirty);
}

QTEST_APPLESS_MAIN(TstSharedVertexNumbering)
#include "tst_sharedvertexnumbering.moc"
