#include "dxf/write/export/lotlabelvisibility.h"

#include "cad/text/lotlabeltextmetrics.h"

#include <QJsonArray>
#include <QTest>

using Corva::LotLabelVisibility;

namespace {

Corva::Vertex vx(double x, double y, double bulge = 0)
{
    Corva::Vertex v;
    v.pos = {x, y, 0};
    v.bulge = bulge;
    return v;
}

} // namespace

class TestLotLabelVisibility : public QObject
{
    Q_OBJECT

private slots:
    void areaValue_data()
    {
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("hectares");
        QTest::addColumn<double>("area");
        QTest::addColumn<QString>("text");
        QTest::newRow("m2") << "m2" << "decimal" << 12345.678 << QString::fromUtf8("12345.68 m²");
        QTest::newRow("empty units") << "" << "decimal" << 12345.678 << QString::fromUtf8("12345.68 m²");
        QTest::newRow("other units") << "acres" << "mixto" << 25000.0 << QString::fromUtf8("25000.00 m²");
        QTest::newRow("HA with blanks") << "  HA " << "decimal" << 25000.0 << QStringLiteral("2.5000 ha");
        QTest::newRow("ha mixto") << "ha" << " Mixto " << 25000.4 << QString::fromUtf8("2 Ha + 5000 m²");
        QTest::newRow("ambas below one hectare") << "ambas" << "decimal" << 500.0
                                                 << QString::fromUtf8("500.00 m² (0.0500 ha)");
        QTest::newRow("ambas mixto whole") << "ambas" << "mixto" << 30000.2
                                           << QString::fromUtf8("30000.20 m² (3 Ha)");
        QTest::newRow("ambas mixto remainder") << "AMBAS" << "mixto" << 19999.6
                                               << QString::fromUtf8("19999.60 m² (2 Ha)");
    }
    void areaValue()
    {
        QFETCH(QString, units);
        QFETCH(QString, hectares);
        QFETCH(double, area);
        QFETCH(QString, text);
        Corva::FormatConfig f;
        f.area_units_mode = units;
        f.formato_hectarea = hectares;
        QCOMPARE(formatLayoutAreaValue(area, f), text);
    }

    void filter()
    {
        const LotLabelVisibility none(QJsonObject{});
        QVERIFY(none.visible("Lotes", "area_labels"));
        QVERIFY(none.skippedLotUuids().isEmpty());

        const LotLabelVisibility v(QJsonObject{
            {"hidden_lot_labels_by_layer", QJsonObject{{" Lotes ", QJsonArray{"area_labels"}}, {"Vias", QJsonArray{}}}},
            {"labels_skipped_lot_uuids", QJsonArray{"", 5, "u-1"}}});
        QVERIFY(!v.visible("Lotes", "area_labels"));
        QVERIFY(!v.visible("  Lotes", "area_labels"));
        QVERIFY(v.visible("LOTES", "area_labels"));
        QVERIFY(v.visible("Lotes", "owner_labels"));
        QVERIFY(v.visible("Vias", "area_labels"));
        QCOMPARE(v.skippedLotUuids(), QSet<QString>{"u-1"});
    }

    void halfExtent()
    {
        QCOMPARE(vertexLabelVisualHalfExtentModel({1, 0}, "P", 0), 0.0);
        QCOMPARE(vertexLabelVisualHalfExtentModel({1, 0}, "   ", 1), 0.0);
        // one character of height 1: the box is as wide as it is high (1.2) when 0.65 x ratio
        // does not exceed it
        const double ratio = Corva::lotLabelWidthRatio("P");
        QCOMPARE(vertexLabelVisualHalfExtentModel({1, 0}, "P", 1), std::max(1.2, 0.65 * ratio) / 2);
        QCOMPARE(vertexLabelVisualHalfExtentModel({0, 1}, "P12345", 2), 1.2);
    }

    void sideMidpoints()
    {
        bool arc = false;
        const QPointF m = midpointForViewportSegment(vx(0, 0, 1), vx(2, 0), &arc);
        QVERIFY(arc);
        QVERIFY(std::abs(m.x() - 1) < 1e-12 && std::abs(m.y() + 1) < 1e-12);
        QCOMPARE(midpointForViewportSegment(vx(0, 0), vx(2, 0), &arc), QPointF(1, 0));
        QVERIFY(!arc);
        const QPointF up = midpointForViewportSegment(vx(0, 0, -1), vx(2, 0), &arc);
        QVERIFY(std::abs(up.x() - 1) < 1e-12 && std::abs(up.y() - 1) < 1e-12);
    }
};

QTEST_GUILESS_MAIN(TestLotLabelVisibility)
#include "tst_lotlabelvisibility.moc"
