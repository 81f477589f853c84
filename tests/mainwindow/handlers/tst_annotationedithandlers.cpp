#include "common/recordingedithost.h"
#include "mainwindow/handlers/annotationcreation.h"
#include "mainwindow/handlers/annotationedithandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestAnnotationEditHandlers : public QObject
{
    Q_OBJECT
private slots:
    void dimensionEditMergesAndReports();
    void dimensionOverrideOnlyIsIgnored();
    void dimensionOnSinCapaWithLockedZeroIsRefused();
    void newTextWithBlanksLeavesNoTrace();
    void newTextIsCreated();
    void narrowerFrameIsNotStored();
    void textMoveBelowToleranceDoesNothing();
    void widthChangeMakesATopBox();
    void deleteText();
    void roadSectionTextIsRefused();
};

void TestAnnotationEditHandlers::dimensionEditMergesAndReports()
{
    EditFixture f;
    DimensionData stored;
    stored.id = QStringLiteral("COTA_1");
    stored.display_name = QStringLiteral("Cota 1");
    stored.layer = QString();
    f.project().cotas_data.append(stored);
    DimensionData edited = stored;
    edited.id = QStringLiteral("OTRO");
    edited.display_name = QStringLiteral(" ");
    edited.end = Vec3{3, 4, 0};
    edited.offset = 1.5;
    handleDimensionEdited(f.session, 0, edited);
    const DimensionData& d = f.project().cotas_data[0];
    QCOMPARE(d.id, QStringLiteral("COTA_1"));
    QCOMPARE(d.display_name, QStringLiteral("Cota 1"));
    QCOMPARE(d.layer, QStringLiteral("COTAS"));
    QCOMPARE(f.session.canvas.dimensions.selected, QSet<int>{0});
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Cota actualizada: L=5.00, offset=1.500"));
    QCOMPARE(f.undoCount(), 1);
}

void TestAnnotationEditHandlers::dimensionOverrideOnlyIsIgnored()
{
    EditFixture f;
    f.project().cotas_data.append(DimensionData());
    DimensionData edited;
    edited.text_override = QStringLiteral("X");
    handleDimensionEdited(f.session, 0, edited);
    handleDimensionEdited(f.session, 3, edited);
    QCOMPARE(f.undoCount(), 0);
}

void TestAnnotationEditHandlers::dimensionOnSinCapaWithLockedZeroIsRefused()
{
    EditFixture f;
    DimensionData stored;
    stored.layer = QStringLiteral("Sin capa");
    f.project().cotas_data.append(stored);
    f.project().addLayer(QStringLiteral("0"))->locked = true;
    DimensionData edited = stored;
    edited.end = Vec3{9, 9, 0};
    handleDimensionEdited(f.session, 0, edited);
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("La capa Sin capa está bloqueada. No se modificó la cota."));
    QCOMPARE(f.undoCount(), 0);
}

void TestAnnotationEditHandlers::newTextWithBlanksLeavesNoTrace()
{
    EditFixture f;
    f.session.pushUndoState(); // an earlier edit
    const int before = f.undoCount();
    QVERIFY(placeProjectText(f.session, Vec3{1, 1, 0}, -1));
    handleProjectTextContentEdited(f.session, 0, QStringLiteral("   "), true, 0);
    QVERIFY(f.project().textos_cad_data.isEmpty());
    QCOMPARE(f.undoCount(), before);
    QVERIFY(!f.session.pendingText.active);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Texto CAD cancelado"));
}

void TestAnnotationEditHandlers::newTextIsCreated()
{
    EditFixture f;
    QVERIFY(placeProjectText(f.session, Vec3{1, 1, 0}, -1));
    handleProjectTextContentEdited(f.session, 0, QStringLiteral("Hola"), true, 4.0);
    QCOMPARE(f.project().textos_cad_data[0].content, QStringLiteral("Hola"));
    QCOMPARE(f.project().textos_cad_data[0].width, 4.0);
    QCOMPARE(f.undoCount(), 1);
    QVERIFY(!f.session.pendingText.active);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Texto CAD creado"));
    QVERIFY(f.undo());
    QVERIFY(f.project().textos_cad_data.isEmpty());
}

void TestAnnotationEditHandlers::narrowerFrameIsNotStored()
{
    EditFixture f;
    TextData text;
    text.content = QStringLiteral("A");
    text.width = 5;
    f.project().textos_cad_data.append(text);
    handleProjectTextContentEdited(f.session, 0, QStringLiteral("A"), false, 2.0);
    QCOMPARE(f.undoCount(), 0);
    handleProjectTextContentEdited(f.session, 0, QStringLiteral("B"), false, 2.0);
    QCOMPARE(f.project().textos_cad_data[0].width, 5.0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Texto CAD actualizado"));
}

void TestAnnotationEditHandlers::textMoveBelowToleranceDoesNothing()
{
    EditFixture f;
    f.project().textos_cad_data.resize(1);
    handleProjectTextMoved(f.session, 0, Vec3{1e-10, 0, 0});
    QCOMPARE(f.undoCount(), 0);
    handleProjectTextMoved(f.session, 0, Vec3{2, 3, 0});
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Texto CAD movido a E=2.000 N=3.000"));
    QCOMPARE(f.slot.activeProjectTextIndex, 0);
}

void TestAnnotationEditHandlers::widthChangeMakesATopBox()
{
    EditFixture f;
    TextData text;
    text.pos = Vec3{0, 0, 0};
    text.height = 2;
    text.attachment_point = 7;
    text.cad_text_data = newCadTextData(7);
    f.project().textos_cad_data.append(text);
    handleProjectTextWidthChanged(f.session, 0, 2.5, QStringLiteral("Línea"));
    const TextData& t = f.project().textos_cad_data[0];
    QCOMPARE(t.width, 2.5);
    QCOMPARE(t.attachment_point, 1);
    // Anchored at the top, the insertion point moved up by the height: the text stays put.
    QCOMPARE(t.pos.y, 2.0);
    QCOMPARE(t.content, QStringLiteral("Línea"));
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Ancho útil del texto CAD: 2.500 m"));
    handleProjectTextWidthChanged(f.session, 0, 2.5, QStringLiteral("Línea"));
    QCOMPARE(f.undoCount(), 1);
}

void TestAnnotationEditHandlers::deleteText()
{
    EditFixture f;
    f.project().textos_cad_data.resize(2);
    f.slot.activeProjectTextIndex = 1;
    handleProjectTextDeleteRequested(f.session, 1);
    QCOMPARE(f.project().textos_cad_data.size(), 1);
    QCOMPARE(f.slot.activeProjectTextIndex, -1);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Texto CAD eliminado"));
    handleProjectTextDeleteRequested(f.session, 5);
    QCOMPARE(f.undoCount(), 1);
}

void TestAnnotationEditHandlers::roadSectionTextIsRefused()
{
    EditFixture f;
    TextData text;
    text.source_type = QStringLiteral("road_cross_section");
    f.project().textos_cad_data.append(text);
    handleProjectTextMoved(f.session, 0, Vec3{5, 5, 0});
    handleProjectTextWidthChanged(f.session, 0, 3, QString());
    handleProjectTextContentEdited(f.session, 0, QStringLiteral("x"), false, 0);
    QCOMPARE(f.undoCount(), 0);
    QCOMPARE(f.project().textos_cad_data[0].pos.x, 0.0);
}

QTEST_MAIN(TestAnnotationEditHandlers)
#include "tst_annotationedithandlers.moc"
