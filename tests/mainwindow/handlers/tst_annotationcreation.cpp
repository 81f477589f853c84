#include "common/recordingedithost.h"
#include "mainwindow/handlers/annotationcreation.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestAnnotationCreation : public QObject
{
    Q_OBJECT
private slots:
    void templateValuesAreClamped_data();
    void templateValuesAreClamped();
    void paragraphAlignmentMovesAttachment_data();
    void paragraphAlignmentMovesAttachment();
    void anchorRuleMovesTheText();
    void placementCreatesAPendingText();
    void placementOnLockedLayerIsRefused();
    void sinCapaBecomesLayerZero();
    void emptyPlacementRollsBack();
    void dimensionCreation();
    void dimensionOnLockedLayerIsRefused();
};

void TestAnnotationCreation::templateValuesAreClamped_data()
{
    QTest::addColumn<double>("spacing");
    QTest::addColumn<double>("widthFactor");
    QTest::addColumn<int>("attachment");
    QTest::addColumn<double>("expectedSpacing");
    QTest::addColumn<double>("expectedWidthFactor");
    QTest::addColumn<int>("expectedAttachment");
    QTest::newRow("low") << 0.2 << 0.0 << 0 << 0.5 << 1.0 << 1;
    QTest::newRow("high") << 10.0 << 7.0 << 12 << 4.0 << 5.0 << 9;
    QTest::newRow("tiny") << 1.5 << 0.05 << 5 << 1.5 << 0.1 << 5;
    QTest::newRow("nan") << qQNaN() << qQNaN() << 7 << 0.5 << 1.0 << 7;
}

void TestAnnotationCreation::templateValuesAreClamped()
{
    QFETCH(double, spacing);
    QFETCH(double, widthFactor);
    QFETCH(int, attachment);
    TextData d;
    d.line_spacing_factor = spacing;
    d.width_factor = widthFactor;
    d.attachment_point = attachment;
    const TextData t = buildPlacedText(d, Vec3{}, qQNaN());
    QTEST(t.line_spacing_factor, "expectedSpacing");
    QTEST(t.width_factor, "expectedWidthFactor");
    QTEST(t.attachment_point, "expectedAttachment");
}

void TestAnnotationCreation::paragraphAlignmentMovesAttachment_data()
{
    QTest::addColumn<QString>("paragraph");
    QTest::addColumn<int>("attachment");
    QTest::addColumn<QString>("alignment");
    QTest::addColumn<int>("expected");
    QTest::newRow("right") << "right" << 7 << "right" << 9;
    QTest::newRow("center") << "c,c" << 4 << "center" << 5;
    QTest::newRow("justify") << "justify" << 9 << "justify" << 7;
    QTest::newRow("mixed") << "l,r" << 8 << "left" << 8;
}

void TestAnnotationCreation::paragraphAlignmentMovesAttachment()
{
    QFETCH(QString, paragraph);
    QFETCH(int, attachment);
    TextData d;
    d.attachment_point = attachment;
    d.cad_text_data.insert(QStringLiteral("cad_paragraph_alignment"), paragraph);
    const TextData t = buildPlacedText(d, Vec3{}, -1.0);
    QTEST(t.alignment, "alignment");
    QTEST(t.attachment_point, "expected");
}

void TestAnnotationCreation::anchorRuleMovesTheText()
{
    TextData d;
    d.attachment_point = 7;
    const TextData none = buildPlacedText(d, Vec3{10, 20, 1}, 0.0);
    QCOMPARE(none.pos.x, 10.0);
    QCOMPARE(none.pos.y, 20.0);
    const TextData moved = buildPlacedText(d, Vec3{10, 20, 1}, 2.0);
    QCOMPARE(moved.height, 2.0);
    QCOMPARE(moved.pos.y, 18.0);
    QCOMPARE(moved.pos.z, 1.0);
    QCOMPARE(moved.cad_text_data.value(QStringLiteral("cad_vertical_anchor")).toDouble(), 1.0);
}

void TestAnnotationCreation::placementCreatesAPendingText()
{
    EditFixture f;
    f.project().textos_cad_data.resize(2);
    f.project().textos_cad_data[0].id = QStringLiteral("cad_text_3");
    f.slot.defaultCadTextStyle.layer = QString();
    f.slot.activeModelLayer = QStringLiteral(" NOTAS ");
    f.slot.activeDimensionIndex = 0;
    QVERIFY(placeProjectText(f.session, Vec3{1.5, 2.25, 0}, 2.0));
    const TextData& t = f.project().textos_cad_data.last();
    QCOMPARE(t.id, QStringLiteral("CAD_TEXT_4"));
    QCOMPARE(t.layer, QStringLiteral("NOTAS"));
    QVERIFY(t.content.isEmpty());
    QVERIFY(f.session.pendingText.active);
    QCOMPARE(f.slot.activeProjectTextIndex, 2);
    QCOMPARE(f.slot.activeDimensionIndex, 0);
    // The clicked point is reported even though the anchor rule moved the text.
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Texto CAD en E=1.500 N=2.250. Escriba en el visor; Enter agrega "
                            "línea y Escape termina"));
    f.session.commitPendingTextCreation();
    QVERIFY(!f.session.pendingText.active);
    QCOMPARE(f.undoCount(), 1);
}

void TestAnnotationCreation::placementOnLockedLayerIsRefused()
{
    EditFixture f;
    f.project().addLayer(QStringLiteral("Textos"))->locked = true;
    QVERIFY(!placeProjectText(f.session, Vec3{}, -1));
    QVERIFY(f.project().textos_cad_data.isEmpty());
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.host.toolModes, QList<int>{HandlerToolMode::Select});
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("La capa Textos está bloqueada. Cambie de capa para crear el texto "
                            "CAD."));
}

void TestAnnotationCreation::sinCapaBecomesLayerZero()
{
    EditFixture f;
    f.slot.defaultCadTextStyle.layer = QStringLiteral("Sin capa");
    QVERIFY(placeProjectText(f.session, Vec3{}, -1));
    QCOMPARE(f.project().textos_cad_data.last().layer, QStringLiteral("0"));
}

void TestAnnotationCreation::emptyPlacementRollsBack()
{
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    QVERIFY(placeProjectText(f.session, Vec3{}, -1));
    QCOMPARE(f.project().textos_cad_data.size(), 2);
    f.session.rollbackPendingTextCreation();
    QCOMPARE(f.project().textos_cad_data.size(), 1);
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
}

void TestAnnotationCreation::dimensionCreation()
{
    EditFixture f;
    f.project().ensureDefaultDimensionStyles();
    f.project().cotas_data.resize(3);
    f.project().cotas_data[0].id = QStringLiteral("COTA_1");
    f.project().cotas_data[1].id = QStringLiteral("COTA_4");
    DimensionData d;
    d.layer = QString();
    d.start = Vec3{0, 0, 0};
    d.end = Vec3{10, 0, 0};
    QVERIFY(createDimension(f.session, d));
    const DimensionData& made = f.project().cotas_data.last();
    QCOMPARE(made.id, QStringLiteral("COTA_5"));
    QCOMPARE(made.display_name, QStringLiteral("Cota 4"));
    QVERIFY(!made.layer.isEmpty());
    QCOMPARE(f.slot.activeDimensionIndex, 3);
    QCOMPARE(f.session.canvas.dimensions.selected, QSet<int>{3});
    QCOMPARE(f.host.toolModes.last(), HandlerToolMode::Select);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Cota creada"));
    QCOMPARE(f.undoCount(), 1);
}

void TestAnnotationCreation::dimensionOnLockedLayerIsRefused()
{
    EditFixture f;
    f.project().addLayer(QStringLiteral("MIS COTAS"))->locked = true;
    DimensionData d;
    d.layer = QStringLiteral(" MIS COTAS ");
    QVERIFY(!createDimension(f.session, d));
    QVERIFY(f.project().cotas_data.isEmpty());
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("La capa MIS COTAS está bloqueada. Cambie de capa para crear la "
                            "cota."));
}

QTEST_MAIN(TestAnnotationCreation)
#include "tst_annotationcreation.moc"
