#include "model/lot/lot.h"
#include "model/lot/lothatch.h"

#include <QJsonArray>
#include <QTest>

using namespace Corva;

namespace {

Lot triangle(const QJsonObject& pattern)
{
    Lot lot;
    QList<Vertex> ring;
    for (const auto& p : {QPointF(2, 4), QPointF(6, 4), QPointF(6, 8)}) {
        Vertex v;
        v.pos = Vec3{p.x(), p.y(), 0.0};
        v.bulge = 0.5;
        ring.append(v);
    }
    lot.vertices = ring;
    lot.fill_hatch_pattern = pattern;
    return lot;
}

QJsonArray firstVertex(const QJsonObject& hatch)
{
    return hatch.value(QLatin1String("paths"))
        .toArray()
        .first()
        .toObject()
        .value(QLatin1String("vertices"))
        .toArray()
        .first()
        .toArray();
}

} // namespace

class TstLotHatch : public QObject
{
    Q_OBJECT

private slots:
    void boundaryInHatchFrame_data();
    void boundaryInHatchFrame();
    void nonInvertibleTransformKeepsStoredObject();
    void withoutPatternSolidOutline();
};

void TstLotHatch::boundaryInHatchFrame_data()
{
    QTest::addColumn<QJsonArray>("transform");
    QTest::addColumn<QJsonArray>("expected");
    QTest::newRow("scale2") << QJsonArray{2, 0, 0, 2, 0, 0} << QJsonArray{1.0, 2.0, 0.5};
    QTest::newRow("mirrorNegatesBulge")
        << QJsonArray{1, 0, 0, -1, 0, 0} << QJsonArray{2.0, -4.0, -0.5};
    QTest::newRow("noTransformIdentity") << QJsonArray{} << QJsonArray{2.0, 4.0, 0.5};
}

void TstLotHatch::boundaryInHatchFrame()
{
    QFETCH(QJsonArray, transform);
    QFETCH(QJsonArray, expected);
    QJsonObject pattern{{QStringLiteral("pattern"), QStringLiteral("ANSI31")},
                        {QStringLiteral("paths"), QJsonArray{QStringLiteral("stale")}}};
    if (!transform.isEmpty()) {
        pattern.insert(QStringLiteral("transform"), transform);
    }
    const QJsonObject hatch = LotHatch::data(triangle(pattern));
    QCOMPARE(hatch.value(QLatin1String("pattern")).toString(), QStringLiteral("ANSI31"));
    QCOMPARE(hatch.value(QLatin1String("paths")).toArray().size(), 1);
    const QJsonObject path = hatch.value(QLatin1String("paths")).toArray().first().toObject();
    QCOMPARE(path.value(QLatin1String("flags")).toInt(), 3);
    QVERIFY(path.value(QLatin1String("closed")).toBool());
    QCOMPARE(firstVertex(hatch), expected);
}

void TstLotHatch::nonInvertibleTransformKeepsStoredObject()
{
    const QJsonObject pattern{{QStringLiteral("pattern"), QStringLiteral("ANSI31")},
                              {QStringLiteral("transform"), QJsonArray{0, 0, 0, 0, 0, 0}}};
    QCOMPARE(LotHatch::data(triangle(pattern)), pattern);
}

void TstLotHatch::withoutPatternSolidOutline()
{
    const QJsonObject hatch = LotHatch::data(triangle(QJsonObject()));
    QCOMPARE(hatch.value(QLatin1String("pattern")).toString(), QStringLiteral("SOLID"));
    QVERIFY(hatch.value(QLatin1String("solid")).toBool());
    QVERIFY(!hatch.contains(QLatin1String("transform")));
    QCOMPARE(firstVertex(hatch), (QJsonArray{2.0, 4.0, 0.5}));
}

QTEST_APPLESS_MAIN(TstLotHatch)
#include "tst_lothatch.moc"
