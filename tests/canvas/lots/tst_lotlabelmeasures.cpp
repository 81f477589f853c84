#include "canvas/canvasdisplaysettings.h"
#include "canvas/lots/lotlabelmeasures.h"
#include "model/format/formatconfig.h"
#include "model/lot/lot.h"

#include "../common/canvasfixtures.h"

#include <QTest>

#include <atomic>
#include <thread>

using namespace Corva;

class TestLotLabelMeasures : public QObject
{
    Q_OBJECT

private slots:
    void areaText_data()
    {
        QTest::addColumn<double>("area");
        QTest::addColumn<QString>("units");
        QTest::addColumn<QString>("hectares");
        QTest::addColumn<QString>("expected");
        QTest::newRow("mixedRest") << 25000.0 << "ambas" << "mixto" << QStringLiteral("25000.00 m² (2 Ha + 5000 m²)");
        QTest::newRow("mixedWhole") << 20000.0 << "ambas" << "mixto" << QStringLiteral("20000.00 m² (2 Ha)");
        QTest::newRow("mixedRoundsUp") << 19999.7 << "ambas" << "mixto" << QStringLiteral("19999.70 m² (2 Ha)");
        QTest::newRow("decimal") << 12345.678 << "ambas" << "decimal" << QStringLiteral("12345.68 m² (1.2346 ha)");
        QTest::newRow("squareMetres") << 12.5 << "m2" << "decimal" << QStringLiteral("12.50 m²");
    }
    void areaText()
    {
        QFETCH(double, area);
        QFETCH(QString, units);
        QFETCH(QString, hectares);
        QFETCH(QString, expected);
        FormatConfig f;
        f.area_units_mode = units;
        f.formato_hectarea = hectares;
        f.decimales_area = 2;
        f.decimales_hectarea = 4;
        QCOMPARE(formatAreaValue(area, f), expected);
    }

    void hectaresOnlyIgnoresCaseAndBlanks()
    {
        FormatConfig f;
        f.area_units_mode = QStringLiteral(" HA ");
        QVERIFY(!formatAreaValue(25000.0, f).contains(QStringLiteral("m²")));
    }

    void perimeterSumsRoundedSides()
    {
        const Lot lot = CanvasFixtures::squareLot(0, 0, 10.004);
        QCOMPARE(formatPerimeterValue(roundedPerimeter(lot.vertices, 2, {}), 2), QStringLiteral("40.00 m"));
        QCOMPARE(roundedPerimeter(lot.vertices.mid(0, 1), 2, {}), 0.0);
        // A side-length function replaces the planar lengths.
        QCOMPARE(roundedPerimeter(lot.vertices, 1, [](const Vertex&, const Vertex&) { return 2.26; }), 4 * 2.3);
        // A semicircle of chord 10: π·5.
        Vertex a, b;
        b.pos = Vec3{10, 0, 0};
        a.bulge = 1.0;
        QVERIFY(std::abs(planarSideLength(a, b) - M_PI * 5) < 1e-9);
    }

    void ringHashFollowsBits()
    {
        Lot lot = CanvasFixtures::squareLot(0, 0, 10);
        const auto h = lotRingHash(lot.vertices);
        QCOMPARE(lotRingHash(lot.vertices), h);
        lot.vertices[2].bulge = 0.1;
        QVERIFY(lotRingHash(lot.vertices) != h);
        lot.vertices[2].bulge = 0.0;
        lot.vertices[2].pos.x = -0.0 + 10.0;
        QCOMPARE(lotRingHash(lot.vertices), h);
        QVERIFY(lotRingHash({}) != h);
    }

    // The memo answers the same area for the same ring, also when asked from several threads.
    void reportedAreaMemo()
    {
        ReportedAreaCache cache;
        const Lot lot = CanvasFixtures::squareLot(0, 0, 10);
        std::atomic<int> computed{0};
        auto compute = [&computed](const QList<Vertex>&) {
            ++computed;
            return 99.5;
        };
        std::vector<std::thread> threads;
        std::atomic<int> wrong{0};
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&] {
                for (int i = 0; i < 100; ++i)
                    if (cache.areaFor(lot.vertices, compute) != 99.5)
                        ++wrong;
            });
        for (auto& t : threads)
            t.join();
        QCOMPARE(wrong.load(), 0);
        QCOMPARE(cache.size(), std::size_t(1));
        QVERIFY(computed.load() >= 1 && computed.load() <= 4);
    }

    void angleRule()
    {
        QCOMPARE(angleTextHeightRule(0.0, 0.5), 0.3);
        QCOMPARE(angleTextHeightRule(0.0, 0.1), 0.1);
        QCOMPARE(angleTextHeightRule(0.4, 0.5), 0.4);
    }

    void reach()
    {
        CanvasLotLabelSettings s;
        // Without lots: 16 H + A + R + D + 64 px.
        const double H = std::max({s.vertexTextHeight, s.segmentTextHeight, s.ownerTextHeight, s.centroidTextHeight});
        const double base = 16 * H + (s.angleArcRadius + s.angleArrowSize + s.angleLeaderLength) + s.directrixLength
                            + std::max({s.vertexLabelDistance, s.segmentLabelDistance, s.bearingLabelDistance}) + 64.0 / 2.0;
        QCOMPARE(lotLabelReachWorld(s, nullptr, 2.0), base);
        QList<Lot> lots{CanvasFixtures::squareLot(0, 0, 1)};
        lots[0].vertex_label_text_height = 5.0;
        lots[0].angle_arc_radius = 3.0;
        QCOMPARE(lotLabelReachWorld(s, &lots, 2.0), base + 16 * (5.0 - H) + 3.0);
    }
};

QTEST_GUILESS_MAIN(TestLotLabelMeasures)
#include "tst_lotlabelmeasures.moc"
