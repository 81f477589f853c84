#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/surveypointsymbols.h"
#include "model/entities/surveypointshape.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Corva;

namespace {

QString symbol(double size, const QString& shape, const QColor& stroke, int lw, const QColor& fill)
{
    QString out;
    QTextStream s(&out);
    writeDxfSurveyPointSymbol(s, 0, 0, size, shape, "Puntos", stroke, lw, fill);
    s.flush();
    return out;
}

} // namespace

class TestSurveyPointSymbols : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        layoutDxfWriterState() = DxfWriterState();
        layoutDxfWriterState().subclassMarkers = true;
    }

    void style()
    {
        const QJsonObject project{{"survey_point_style", QJsonObject{{"point_radius", 0.8}, {"point_shape", "cruz"}}}};
        DxfSurveyPointStyle st = surveyPointStyleFromLayoutJson({{"survey_point_style", QJsonObject{{"point_radius", 0.02}}}}, project);
        QCOMPARE(st.pointRadius, 0.05);
        QCOMPARE(st.pointShape, QStringLiteral("cruz"));
        st = surveyPointStyleFromLayoutJson({{"survey_point_style", QJsonObject{{"point_shape", "Circulo_Punto "}}}}, {});
        QCOMPARE(st.pointShape, QStringLiteral("circulo_punto"));
        st = surveyPointStyleFromLayoutJson({{"survey_point_style", QJsonObject{{"point_shape", "nube"}, {"text_height", "3"},
                                                                                {"base_color", QJsonArray{10, 20, 30}}}}}, {});
        QCOMPARE(st.pointShape, QStringLiteral("x"));
        QCOMPARE(st.textHeight, 1.0);
        QCOMPARE(st.baseColor, QColor(10, 20, 30));
        QCOMPARE(surveyPointStyleFromLayoutJson({}, {}).pointShape, QStringLiteral("circulo_punto"));
        QVERIFY(!surveyPointStyleFromLayoutJson({}, {}).labelColor.isValid());
    }

    void colourKey()
    {
        QCOMPARE(surveyPointColorKeyForDxf({{"descripcion", ""}, {"nombre", " P-12 "}}), QStringLiteral("p-12"));
        QCOMPARE(surveyPointColorKeyForDxf({{"descripcion", " BM "}, {"nombre", "P"}}), QStringLiteral("bm"));
    }

    void dotSymbol()
    {
        const QString t = symbol(1, "punto", QColor(255, 0, 0), 25, {});
        QCOMPARE(dxfValues(t, 0), (QStringList{"HATCH", "LWPOLYLINE"}));
        QCOMPARE(dxfValues(t, 93), QStringList{"16"});
        QCOMPARE(dxfValues(t, 90), QStringList{"16"});
        QCOMPARE(dxfValues(t, 420), (QStringList{"16711680", "16711680"}));
    }

    void circleFills()
    {
        QString t = symbol(2, "circulo", QColor(0, 0, 255), 25, {});
        QCOMPARE(dxfValues(t, 0), QStringList{"CIRCLE"});
        QCOMPARE(dxfValues(t, 40), QStringList{"2"});
        t = symbol(2, "circulo", QColor(0, 0, 255), 25, QColor(0, 255, 0, 10));
        QCOMPARE(dxfValues(t, 0), (QStringList{"HATCH", "CIRCLE"}));
        QCOMPARE(dxfValues(t, 93), QStringList{"36"});
        QCOMPARE(dxfValues(t, 440), QStringList{QString::number(0x2000000 + 26)});
        t = symbol(2, "circulo_relleno", QColor(0, 0, 255), 25, {});
        QCOMPARE(dxfValues(t, 0), (QStringList{"HATCH", "LWPOLYLINE"}));
        QCOMPARE(dxfValues(t, 90), QStringList{"36"});
        QVERIFY(dxfValues(t, 440).isEmpty());
        // the writer leaves the overrides as it found them
        QVERIFY(!layoutDxfWriterState().trueColorOverride.isValid());
        QCOMPARE(layoutDxfWriterState().transparency, -1);
    }

    void smallAndOdd()
    {
        const QString t = symbol(0.001, "punto", QColor(1, 2, 3), -5, {});
        QVERIFY(t.contains(QStringLiteral(" 10\n0.02\n")));
        QCOMPARE(dxfValues(t, 370), QStringList{"0"}); // the hatch carries no lineweight
        QCOMPARE(dxfValues(symbol(1, "cruz", {}, 300, {}), 370), (QStringList{"211", "211"}));
        QVERIFY(symbol(1e-10, "punto", {}, 1, {}).isEmpty());
        QCOMPARE(dxfValues(symbol(1, "nube", {}, 1, {}), 0), (QStringList{"LINE", "LINE"}));
    }

    void everyShapeReadsBack()
    {
        QTemporaryDir dir;
        DxfDrawing d;
        const QStringList shapes = surveyPointShapeIds();
        QCOMPARE(shapes.size(), 20);
        for (int i = 0; i < shapes.size(); ++i)
            writeDxfSurveyPointSymbol(d.entities(), i * 5.0, 0, 1.5, shapes[i], "Puntos", QColor(200, 0, 0), 18,
                                      QColor(0, 200, 0, 128));
        const DxfOutsideCheck check = checkDxfBytes(d.finish(), dir.path());
        QVERIFY2(check.ok, qPrintable(check.message));
        QVERIFY(check.entityCounts.value("HATCH") >= 15);
        QVERIFY(check.ogrFeatureCount > 40);
    }
};

QTEST_GUILESS_MAIN(TestSurveyPointSymbols)
#include "tst_surveypointsymbols.moc"
