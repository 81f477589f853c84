#include "dxf/write/dxfwriterstate.h"
#include "dxf/write/sheetelements.h"

#include <QTest>
#include <QTextStream>

using namespace Corva;

class TestSheetElements : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void paintOrder()
    {
        const QJsonArray elements{QJsonObject{{"z_value", 5}}, QJsonObject{}, QJsonObject{{"z_value", -100}},
                                  QJsonObject{{"z_value", 5}}};
        QCOMPARE(layoutDxfElementPaintOrder(elements), (QList<int>{2, 1, 0, 3}));
    }

    void strokeOverride()
    {
        QVERIFY(!elementStrokeOverrideColor({{"properties", QJsonObject{{"stroke_color", "#00ff0000"}}},
                                             {"color", "red"}}).isValid());
        QVERIFY(!elementStrokeOverrideColor({{"properties", QJsonObject{{"color", "bylayer"}}},
                                             {"stroke_color", "red"}}).isValid());
        QCOMPARE(elementStrokeOverrideColor({{"stroke_color", QJsonArray{12.5, 300, 0}}}), QColor(13, 255, 0));
        QCOMPARE(elementStrokeOverrideColor({{"stroke_color", QJsonArray{-0.4, 10, 10}}}), QColor(0, 10, 10));
        QVERIFY(!elementStrokeOverrideColor({{"stroke_color", QJsonArray{-0.6, 10, 10}}}).isValid());
        QCOMPARE(elementStrokeOverrideColor({{"line_color", QJsonObject{{"hex", "zz"}, {"r", 10}, {"g", 20}, {"b", 30}}}}),
                 QColor(10, 20, 30));
        QCOMPARE(elementStrokeOverrideColor({{"properties", QJsonObject{{"lineColor", QJsonArray{"1", "2", "3"}}}}}),
                 QColor(1, 2, 3));
        QVERIFY(!elementStrokeOverrideColor({}).isValid());
    }

    void sheetCoordinates()
    {
        auto lineText = []() {
            QString out;
            QTextStream s(&out);
            writeDxfSceneLine(s, {10, 20}, {30, 20}, "L", {}, 1, -1);
            s.flush();
            return out;
        };
        layoutDxfWriterState().paperSpace = true;
        layoutDxfWriterState().paperHeight = 297;
        QVERIFY(lineText().contains(QStringLiteral(" 10\n10\n 20\n277\n")));
        layoutDxfWriterState().paperHeight = 0;
        QVERIFY(lineText().contains(QStringLiteral(" 10\n10\n 20\n-20\n")));
        layoutDxfWriterState().flattenToModel = true;
        layoutDxfWriterState().flattenScale = 2;
        layoutDxfWriterState().flattenReferenceHeight = 100;
        QVERIFY(lineText().contains(QStringLiteral(" 10\n20\n 20\n160\n")));
        QString out;
        QTextStream s(&out);
        writeDxfPolylineEntity(s, {{1, 1}}, "L", false, {}, 1, -1);
        s.flush();
        QVERIFY(out.isEmpty());
    }

    void northArrowCandidates()
    {
        using namespace Corva::NorthArrowLink;
        QCOMPARE(candidateFromViewportJson({{"element_id", " vp-7 "}}, true).id, QStringLiteral("vp-7"));
        QCOMPARE(candidateFromViewportJson({{"name", "Vista Principal"}}, true).id,
                 QStringLiteral("legacy_vista principal"));
        QCOMPARE(candidateFromViewportJson({}, true).id, QStringLiteral("legacy_"));
        const Candidate loc = candidateFromViewportJson(
            {{"viewport_type", QString::fromUtf8("Ubicación")}, {"properties", QJsonObject{{"viewport_type", "principal"}}}}, false);
        QVERIFY(!loc.principal);
        QVERIFY(!loc.visible);
        QVERIFY(candidateFromViewportJson({}, true).principal);
    }

    void twist_data()
    {
        QTest::addColumn<QJsonValue>("twist");
        QTest::addColumn<double>("degrees");
        QTest::newRow("540") << QJsonValue(540) << 180.0;
        QTest::newRow("-180") << QJsonValue(-180) << 180.0;
        QTest::newRow("190") << QJsonValue(190) << -170.0;
        QTest::newRow("-540") << QJsonValue(-540) << 180.0;
        QTest::newRow("1e-13") << QJsonValue(1e-13) << 0.0;
        QTest::newRow("string") << QJsonValue("45") << 0.0;
    }
    void twist()
    {
        QFETCH(QJsonValue, twist);
        QFETCH(double, degrees);
        const auto c = Corva::NorthArrowLink::candidateFromViewportJson(
            {{"properties", QJsonObject{{"view_twist_deg", twist}}}}, true);
        QCOMPARE(c.twistDegrees, degrees);
    }
};

QTEST_GUILESS_MAIN(TestSheetElements)
#include "tst_sheetelements.moc"
