#include "common/dxfoutsidechecks.h"
#include "common/dxfpairtext.h"
#include "dxf/write/dxfdrawing.h"
#include "dxf/write/surveypointsymbols.h"
#include "model/entities/surveypointshape.h"

#include <QJsonArray>
#include <QJsonDocument>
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

    void exportJsonIntoSurveyPoint()
    {
        auto obj = [](const char* singleQuoted) {
            return QJsonDocument::fromJson(QByteArray(singleQuoted).replace('\'', '"')).object();
        };
        SurveyPoint p;
        p.point_id = QStringLiteral("kept");
        p.extra.insert(QStringLiteral("old"), QStringLiteral("x"));
        SurveyPointGrouping::Item item = SurveyPointGrouping::itemOfExportJson(
            obj("{'name': 'P1', 'description': 'BM', 'pos': [10, 20], 'x': 1, 'y': 2, 'layer': 'Hitos',"
                " 'visible': false, 'color_hex': ' #ff0000 ', 'color_r': 1, 'color_g': 2, 'color_b': 3,"
                " 'label_color_r': 300, 'label_color_g': 0, 'label_color_b': 7, 'point_shape': 'Triangulo',"
                " 'point_radius': 0.8, 'extra_fields': {'codigo': 'A', 'n': 5}}"),
            p);
        QCOMPARE(p.nombre, QStringLiteral("P1"));
        QCOMPARE(p.descripcion, QStringLiteral("BM"));
        QCOMPARE(p.pos.x, 10.0);
        QCOMPARE(p.pos.y, 20.0);
        QCOMPARE(p.layer, QStringLiteral("Hitos"));
        QVERIFY(!p.is_visible);
        QCOMPARE((QList<int>{p.color_r, p.color_g, p.color_b}), (QList<int>{255, 0, 0}));
        QCOMPARE((QList<int>{p.label_color_r, p.label_color_g, p.label_color_b}), (QList<int>{255, 0, 7}));
        QCOMPARE(p.point_shape, QStringLiteral("Triangulo")); // not normalised here
        QCOMPARE(p.extra, (QMap<QString, QString>{{"codigo", "A"}, {"n", ""}}));
        QCOMPARE(p.point_id, QStringLiteral("kept"));
        QCOMPARE(item.position, QPointF(10, 20));
        QVERIFY(!item.eligible);
        QCOMPARE(item.layer, QStringLiteral("Hitos"));
        QCOMPARE(item.descriptionKey, QStringLiteral("bm"));

        // "nombre" wins when it is a string; a negative or fractional component means no colour
        item = SurveyPointGrouping::itemOfExportJson(
            obj("{'nombre': 'Q', 'name': 'P', 'x': 3, 'y': 4, 'color_r': -1, 'color_g': 2, 'color_b': 3,"
                " 'label_color_r': 1.5, 'label_color_g': 2, 'label_color_b': 3}"),
            p);
        QCOMPARE(p.nombre, QStringLiteral("Q"));
        QCOMPARE(p.descripcion, QString());
        QVERIFY(p.is_visible);
        QCOMPARE(p.layer, QString());
        QCOMPARE((QList<int>{p.color_r, p.color_g, p.color_b}), (QList<int>{-1, -1, -1}));
        QCOMPARE(p.label_color_r, -1);
        QVERIFY(p.extra.isEmpty());
        QCOMPARE(item.position, QPointF(3, 4));
        QCOMPARE(item.layer, QStringLiteral("Puntos CSV"));
        QCOMPARE(item.descriptionKey, QStringLiteral("q"));
    }

    // Three points of one description within the grouping distance form one group, as on the
    // canvas; a fourth point of another colour stays alone.
    void exportPointsGroup()
    {
        QList<SurveyPointGrouping::Item> items;
        SurveyPoint scratch;
        const QList<QJsonObject> pts{
            {{"nombre", "1"}, {"descripcion", "BZ"}, {"x", 0.0}, {"y", 0.0}},
            {{"nombre", "2"}, {"descripcion", "BZ"}, {"x", 0.05}, {"y", 0.0}},
            {{"nombre", "3"}, {"descripcion", "bz"}, {"x", 0.0}, {"y", 0.05}},
            {{"nombre", "4"}, {"descripcion", "BZ"}, {"x", 0.02}, {"y", 0.0}, {"color_hex", "#00ff00"}}};
        for (const QJsonObject& o : pts)
            items.append(SurveyPointGrouping::itemOfExportJson(o, scratch));
        const QList<SurveyPointGrouping::Group> groups = SurveyPointGrouping::group(items);
        const SurveyPointGrouping::Roles roles = SurveyPointGrouping::rolesOf(items, groups);
        QVERIFY(roles.hasMultiPointGroups);
        QCOMPARE(roles.count.value(3), 1);
        QCOMPARE(std::count(roles.count.begin(), roles.count.end(), 0), 2);
        QCOMPARE(std::count(roles.count.begin(), roles.count.end(), 3), 1);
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
