#include "common/recordingedithost.h"
#include "mainwindow/handlers/selectionhandlers.h"

#include <QtTest>

using namespace Corva;
using CorvaTest::EditFixture;

class TestSelectionHandlers : public QObject
{
    Q_OBJECT
private slots:
    void boxMessage_data();
    void boxMessage();
    void boxOfTwoLotsAndAText();
    void boxWithLastLotOutsideTheList();
    void singleTextBox();
    void dimensionClickAddsToSelection();
    void calloutClick();
};

void TestSelectionHandlers::boxMessage_data()
{
    QTest::addColumn<int>("lots");
    QTest::addColumn<int>("texts");
    QTest::addColumn<int>("callouts");
    QTest::addColumn<QString>("expected");
    QTest::newRow("lotsAndText") << 2 << 1 << 0 << "Seleccionados: 3 — 2 lote(s), 1 texto(s)";
    QTest::newRow("callouts") << 0 << 0 << 2 << "Seleccionados: 2 — 2 punto(s) de apoyo";
    QTest::newRow("empty") << 0 << 0 << 0 << "Selección vacía";
}

void TestSelectionHandlers::boxMessage()
{
    QFETCH(int, lots);
    QFETCH(int, texts);
    QFETCH(int, callouts);
    BoxSelection s;
    s.lots = QList<int>(lots, 0);
    s.texts = QList<int>(texts, 0);
    s.supportPointCallouts = QList<int>(callouts, 0);
    QTEST(boxSelectionMessage(s), "expected");
}

void TestSelectionHandlers::boxOfTwoLotsAndAText()
{
    EditFixture f;
    f.project().poligonos_data.resize(3);
    f.project().textos_cad_data.resize(1);
    BoxSelection s;
    s.lots = {0, 2};
    s.texts = {0};
    QVERIFY(!handleBoxSelection(f.session, s));
    QCOMPARE(f.slot.selectedLotIndices, (QSet<int>{0, 2}));
    QCOMPARE(f.project().active_lot_index, 2);
    QCOMPARE(f.slot.activeProjectTextIndex, 0);
    QCOMPARE(f.host.lastMessage(), QStringLiteral("Seleccionados: 3 — 2 lote(s), 1 texto(s)"));
    QCOMPARE(f.undoCount(), 0);
    QVERIFY(!f.project().modified);
}

void TestSelectionHandlers::boxWithLastLotOutsideTheList()
{
    EditFixture f;
    f.project().poligonos_data.resize(2);
    BoxSelection s;
    s.lots = {0, 1, 7};
    handleBoxSelection(f.session, s);
    QCOMPARE(f.slot.selectedLotIndices, (QSet<int>{0, 1}));
    QCOMPARE(f.project().active_lot_index, -1);
}

void TestSelectionHandlers::singleTextBox()
{
    EditFixture f;
    f.project().textos_cad_data.resize(2);
    BoxSelection s;
    s.texts = {1};
    QVERIFY(handleBoxSelection(f.session, s));
}

void TestSelectionHandlers::dimensionClickAddsToSelection()
{
    EditFixture f;
    f.project().cotas_data.resize(4);
    f.project().poligonos_data.resize(1);
    f.project().active_lot_index = 0;
    f.session.canvas.dimensions.selected = {0, 2, 9};
    f.session.canvas.lots.selected = {0};
    handleDimensionClicked(f.session, 3);
    QCOMPARE(f.session.canvas.dimensions.selected, (QSet<int>{0, 2, 3}));
    QCOMPARE(f.session.canvas.dimensions.active, 3);
    QCOMPARE(f.slot.activeDimensionIndex, 3);
    QVERIFY(f.session.canvas.lots.selected.isEmpty());
    QCOMPARE(f.project().active_lot_index, -1);
}

void TestSelectionHandlers::calloutClick()
{
    EditFixture f;
    SupportPointCallout c;
    c.name = QStringLiteral(" ");
    c.point = Vec3{1.23456, 2, 3.5};
    f.project().support_point_callouts_data = {c, c};
    f.session.canvas.dimensions.selected = {0};
    handleSupportPointCalloutClicked(f.session, 1);
    QCOMPARE(f.session.canvas.supportPointCallouts, QSet<int>{1});
    QVERIFY(f.session.canvas.dimensions.selected.isEmpty());
    QCOMPARE(f.host.lastMessage(),
             QStringLiteral("Punto de apoyo activo: PA-2 | E=1.2346 N=2.0000 Z=3.500"));
}

QTEST_MAIN(TestSelectionHandlers)
#include "tst_selectionhandlers.moc"
