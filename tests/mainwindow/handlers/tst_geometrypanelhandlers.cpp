#include "common/recordingedithost.h"
#include "mainwindow/handlers/geometrypanelhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

namespace {

CadTextPropertiesInput inputFor(const TextData& t)
{
    CadTextPropertiesInput in;
    in.content = t.content;
    in.fontFamily = t.font_family;
    in.x = t.pos.x;
    in.y = t.pos.y;
    in.height = t.height;
    in.width = t.width;
    in.rotation = t.rotation;
    in.bold = t.bold;
    in.italic = t.italic;
    in.alignment = t.alignment;
    in.color = t.color_hex;
    in.layer = t.layer;
    return in;
}

LineData basePoint(const Vec3& p, const QString& layer)
{
    LineData line;
    line.id = QStringLiteral("BG_POINT_1");
    line.geometry_type = QStringLiteral("point");
    line.source_type = QStringLiteral("manual_point");
    line.layer = layer;
    Vertex v;
    v.pos = p;
    line.vertices.append(v);
    return line;
}

} // namespace

class TestGeometryPanelHandlers : public QObject
{
    Q_OBJECT
private slots:
    void toolStarts_data();
    void toolStarts();
    void subdivisionNeedsAValidLot();
    void normalizeTraceNeedsLots();
    void textPropertiesNeedAText();
    void textPropertiesTwiceIsOneStep();
    void fontCaseIsNoChange();
    void textInputIsNormalised();
    void textWithoutIdGetsOne();
    void movingABasePointKeepsElevationAndLayer();
    void coordinatesWithoutBasePointCreateOne();
    void nonFiniteCoordinatesAreRefused();
};

void TestGeometryPanelHandlers::toolStarts_data()
{
    QTest::addColumn<int>("tool");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("prompt");
    QTest::newRow("insertVertex") << int(GeometryPanelTool::InsertVertex) << 2 << true;
    QTest::newRow("text") << int(GeometryPanelTool::Text) << 14 << true;
    QTest::newRow("squareCenter") << int(GeometryPanelTool::SquareCenterRadius) << 47 << true;
    QTest::newRow("breakAtPoint") << int(GeometryPanelTool::BreakAtPoint) << 42 << false;
    QTest::newRow("chamfer") << int(GeometryPanelTool::Chamfer) << 50 << false;
}

void TestGeometryPanelHandlers::toolStarts()
{
    QFETCH(int, tool);
    QFETCH(int, mode);
    QFETCH(bool, prompt);
    EditFixture f;
    startGeometryPanelTool(f.session, GeometryPanelTool(tool));
    QCOMPARE(f.host.toolModes, QList<int>{mode});
    QCOMPARE(!f.host.messages.isEmpty(), prompt);
    QCOMPARE(geometryPanelToolStart(GeometryPanelTool::Extend).trimExtendStatus,
             std::optional<bool>(true));
}

void TestGeometryPanelHandlers::subdivisionNeedsAValidLot()
{
    EditFixture f;
    Lot lot;
    lot.vertices.resize(2);
    f.project().poligonos_data.append(lot);
    f.project().active_lot_index = 0;
    int asked = 0;
    int started = -1;
    auto choose = [&]() -> std::optional<int> {
        ++asked;
        return 2;
    };
    requestLotSubdivision(f.session, choose, [&](int m) { started = m; });
    QCOMPARE(asked, 0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Seleccione un lote activo válido antes de subdividir"));
    f.project().poligonos_data[0].vertices.resize(3);
    requestLotSubdivision(f.session, choose, [&](int m) { started = m; });
    QCOMPARE(started, 2);
    started = -1;
    requestLotSubdivision(f.session, [] { return std::optional<int>(); },
                          [&](int m) { started = m; });
    QCOMPARE(started, -1);
}

void TestGeometryPanelHandlers::normalizeTraceNeedsLots()
{
    EditFixture f;
    requestNormalizeStartTrace(f.session);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("No hay lotes cargados para normalizar"));
    QVERIFY(f.host.toolModes.isEmpty());
    f.project().poligonos_data.resize(1);
    requestNormalizeStartTrace(f.session);
    QCOMPARE(f.host.toolModes, QList<int>{21});
}

void TestGeometryPanelHandlers::textPropertiesNeedAText()
{
    EditFixture f;
    QVERIFY(!applyCadTextProperties(f.session, CadTextPropertiesInput()));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Seleccione un texto CAD para editarlo"));
}

void TestGeometryPanelHandlers::textPropertiesTwiceIsOneStep()
{
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    f.slot.activeProjectTextIndex = 0;
    CadTextPropertiesInput in = inputFor(f.project().textos_cad_data[0]);
    in.content = QStringLiteral("Hola");
    in.x = 5.0;
    QVERIFY(applyCadTextProperties(f.session, in));
    QVERIFY(!applyCadTextProperties(f.session, in));
    QCOMPARE(f.undoCount(), 1);
    QCOMPARE(f.host.messages.size(), 1);
    QCOMPARE(f.project().textos_cad_data[0].content, QStringLiteral("Hola"));
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 5.0);
}

void TestGeometryPanelHandlers::fontCaseIsNoChange()
{
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    f.slot.activeProjectTextIndex = 0;
    CadTextPropertiesInput in = inputFor(f.project().textos_cad_data[0]);
    in.fontFamily = QStringLiteral("arial");
    QVERIFY(!applyCadTextProperties(f.session, in));
    QCOMPARE(f.undoCount(), 0);
}

void TestGeometryPanelHandlers::textInputIsNormalised()
{
    EditFixture f;
    TextData t;
    t.cad_text_data.insert(QStringLiteral("cad_font_file"), QStringLiteral("romans.shx"));
    f.project().textos_cad_data.append(t);
    f.slot.activeProjectTextIndex = 0;
    CadTextPropertiesInput in = inputFor(t);
    in.fontFamily = QString();
    in.layer = QStringLiteral("  ");
    in.alignment = QStringLiteral("Right");
    in.height = 0.0;
    in.width = -3.0;
    QVERIFY(applyCadTextProperties(f.session, in));
    const TextData& edited = f.project().textos_cad_data[0];
    QCOMPARE(edited.font_family, QStringLiteral("Arial"));
    QVERIFY(!edited.cad_text_data.contains(QStringLiteral("cad_font_file")));
    QCOMPARE(edited.layer, QStringLiteral("Textos"));
    QCOMPARE(edited.alignment, QStringLiteral("right"));
    QCOMPARE(edited.height, 0.01);
    QCOMPARE(edited.width, 0.0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Texto CAD actualizado"));
}

void TestGeometryPanelHandlers::textWithoutIdGetsOne()
{
    EditFixture f;
    f.project().textos_cad_data.resize(5);
    f.project().textos_cad_data[0].id = QStringLiteral("cad_text_5");
    f.project().textos_cad_data[4].id = QStringLiteral(" ");
    f.slot.activeProjectTextIndex = 4;
    CadTextPropertiesInput in = inputFor(f.project().textos_cad_data[4]);
    in.content = QStringLiteral("x");
    QVERIFY(applyCadTextProperties(f.session, in));
    QCOMPARE(f.project().textos_cad_data[4].id, QStringLiteral("CAD_TEXT_6"));
}

void TestGeometryPanelHandlers::movingABasePointKeepsElevationAndLayer()
{
    EditFixture f;
    f.project().lineas_data.append(basePoint(Vec3{1, 2, 345.6}, QStringLiteral("BM")));
    f.slot.activeBaseGeometryIndex = 0;
    f.slot.activeModelLayer = QStringLiteral("OTRA");
    QVERIFY(applyPointCoordinates(f.session, 10.0, 20.0));
    const LineData& point = f.project().lineas_data[0];
    QCOMPARE(point.vertices[0].pos.x, 10.0);
    QCOMPARE(point.vertices[0].pos.z, 345.6);
    QCOMPARE(point.layer, QStringLiteral("BM"));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Punto base actualizado a E=10.000 N=20.000"));
    // The same coordinates again change nothing.
    QVERIFY(!applyPointCoordinates(f.session, 10.0, 20.0));
    QCOMPARE(f.undoCount(), 1);
}

void TestGeometryPanelHandlers::coordinatesWithoutBasePointCreateOne()
{
    EditFixture f;
    LineData line = basePoint(Vec3{}, QString());
    line.geometry_type = QStringLiteral("polyline");
    f.project().lineas_data.append(line);
    f.slot.activeBaseGeometryIndex = 0;
    f.slot.activeModelLayer = QStringLiteral("PUNTOS");
    QVERIFY(applyPointCoordinates(f.session, 3.0, 4.0));
    QCOMPARE(f.project().lineas_data.size(), 2);
    const LineData& created = f.project().lineas_data[1];
    QCOMPARE(created.display_name, QStringLiteral("Punto 2"));
    QCOMPARE(created.layer, QStringLiteral("PUNTOS"));
    QCOMPARE(created.vertices[0].pos.y, 4.0);
    QCOMPARE(f.slot.activeBaseGeometryIndex, 1);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Punto base creado en E=3.000 N=4.000"));
}

void TestGeometryPanelHandlers::nonFiniteCoordinatesAreRefused()
{
    EditFixture f;
    QVERIFY(!applyPointCoordinates(f.session, qQNaN(), 1.0));
    QVERIFY(f.project().lineas_data.isEmpty());
    QCOMPARE(f.undoCount(), 0);
}

QTEST_MAIN(TestGeometryPanelHandlers)
#include "tst_geometrypanelhandlers.moc"
