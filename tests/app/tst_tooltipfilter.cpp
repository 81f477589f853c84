#include "app/corvantistooltipfilter.h"
#include "app/tooltipcardwidget.h"
#include "app/tooltiputils.h"

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QtTest>

using Corva::CorvantisTooltipFilter;
using namespace Corva::Ui;

namespace {

TooltipSpec specOf(const QObject* object)
{
    return TooltipSpec::unpacked(object->property(kTipSpecProperty).toStringList());
}

} // namespace

class TestTooltipFilter : public QObject
{
    Q_OBJECT
private slots:
    void cleanText_data();
    void cleanText();
    void actionFallback_data();
    void actionFallback();
    void actionFallbackCases();
    void submenuActionsPreparedWithParent();
    void buttonFallback_data();
    void buttonFallback();
    void toolButtonTakesDefaultAction();
    void placement_data();
    void placement();
    void delays();
    void visibleCardFollowsPointerAtOnce();
    void inputCancelsTips_data();
    void inputCancelsTips();
    void pendingTipNeedsPointerInside();
    void itemViewTooltip();
    void menuTipNeedsActiveAction();
};

void TestTooltipFilter::cleanText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ampersandDots") << "&Guardar Como..."
                                   << "Guardar Como";
    QTest::newRow("ellipsisChar") << QString::fromUtf8("Abrir…") << "Abrir";
    QTest::newRow("spaces") << "  Nuevo   lote  "
                            << "Nuevo lote";
}

void TestTooltipFilter::cleanText()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(CorvantisTooltipFilter::cleanActionText(text), expected);
}

void TestTooltipFilter::actionFallback_data()
{
    QTest::addColumn<QString>("tooltip");
    QTest::addColumn<bool>("generated");
    QTest::newRow("noTooltip") << "" << true;
    QTest::newRow("captionAgain") << "Guardar Como" << true;
    QTest::newRow("captionWithDotsAndAmpersand") << "Guardar &Como..." << true;
    QTest::newRow("otherPlainText") << "Guarda una copia del proyecto" << false;
    QTest::newRow("richText") << "<b>Guardar</b>" << false;
}

void TestTooltipFilter::actionFallback()
{
    QFETCH(QString, tooltip);
    QFETCH(bool, generated);
    QAction action(QStringLiteral("Guardar Como..."));
    if (!tooltip.isEmpty()) {
        action.setToolTip(tooltip);
    }
    CorvantisTooltipFilter filter;
    filter.ensureActionToolTip(nullptr, &action);
    QCOMPARE(action.property("_cxAutoTooltip").toBool(), generated);
    if (generated) {
        QCOMPARE(specOf(&action).title, QStringLiteral("Guardar Como"));
        QVERIFY(action.toolTip().contains(QStringLiteral(">Guardar Como</b>")));
        // Generated once: the rich tooltip needs no second fallback.
        QVERIFY(!CorvantisTooltipFilter::actionNeedsFallbackToolTip(&action));
    } else {
        QCOMPARE(action.toolTip(), tooltip);
    }
}

void TestTooltipFilter::actionFallbackCases()
{
    CorvantisTooltipFilter filter;
    QMenu menu(QStringLiteral("&Archivo"));
    QAction* enabled = menu.addAction(QStringLiteral("Exportar"));
    enabled->setShortcut(QKeySequence(QStringLiteral("Ctrl+E")));
    QAction* disabled = menu.addAction(QStringLiteral("Importar"));
    disabled->setEnabled(false);
    QMenu* sub = menu.addMenu(QStringLiteral("Recientes"));
    QAction* separator = menu.addSeparator();
    filter.prepareMenuTooltips(&menu);

    const TooltipSpec e = specOf(enabled);
    QCOMPARE(e.shortcut, QKeySequence(QStringLiteral("Ctrl+E")).toString(QKeySequence::NativeText));
    QCOMPARE(e.whatItDoes, QStringLiteral("Ejecuta la opción Exportar en el contexto actual."));
    QCOMPARE(e.howToApply, QStringLiteral("Seleccione esta opción desde Archivo para aplicarla al "
                                          "elemento o vista activa."));
    QCOMPARE(e.note, QStringLiteral("Menú: Archivo."));
    QVERIFY(e.condition.isEmpty());

    const TooltipSpec d = specOf(disabled);
    QCOMPARE(d.condition, QStringLiteral("No disponible en el estado actual."));
    QVERIFY(d.result.isEmpty());

    const TooltipSpec s = specOf(sub->menuAction());
    QCOMPARE(s.whatItDoes, QStringLiteral("Abre un grupo de opciones relacionadas con Recientes."));
    QCOMPARE(s.result, QStringLiteral("Se muestran acciones adicionales sin ejecutar cambios "
                                      "todavía."));
    QVERIFY(!separator->property(kTipSpecProperty).isValid());

    QAction loose(QStringLiteral("Zoom"));
    filter.ensureActionToolTip(nullptr, &loose);
    QCOMPARE(specOf(&loose).howToApply, QStringLiteral("Seleccione esta opción para aplicar la "
                                                       "acción al elemento o vista activa."));
    QVERIFY(specOf(&loose).note.isEmpty());
}

void TestTooltipFilter::submenuActionsPreparedWithParent()
{
    CorvantisTooltipFilter filter;
    qApp->installEventFilter(&filter);
    QMenu menu(QStringLiteral("Ver"));
    QMenu* sub = menu.addMenu(QStringLiteral("Capas"));
    QAction* inner = sub->addAction(QStringLiteral("Mostrar todas"));
    menu.popup(QPoint(10, 10));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    QVERIFY(!sub->isVisible());
    QCOMPARE(specOf(inner).note, QStringLiteral("Menú: Capas."));
    QVERIFY(menu.property("_cxTooltipSignals").toBool());
    menu.hide();
    qApp->removeEventFilter(&filter);
}

void TestTooltipFilter::buttonFallback_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("accessible");
    QTest::addColumn<QString>("ownTip");
    QTest::addColumn<bool>("checkable");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("condition");
    QTest::newRow("plain") << "&Calcular"
                           << ""
                           << "" << false << true << "Ejecuta la acción Calcular."
                           << "";
    QTest::newRow("checkable") << "Rejilla"
                               << ""
                               << "" << true << true << "Activa o desactiva Rejilla."
                               << "";
    QTest::newRow("disabled") << "Borrar"
                              << ""
                              << "" << false << false << "Ejecuta la acción Borrar."
                              << "No disponible en el estado actual.";
    QTest::newRow("accessibleNameOnly") << ""
                                        << "Zoom"
                                        << "" << false << true << "Ejecuta la acción Zoom."
                                        << "";
    QTest::newRow("noCaption") << ""
                               << ""
                               << "" << false << true << ""
                               << "";
    QTest::newRow("ownTipKept") << "Calcular"
                                << ""
                                << "Calcula las áreas" << false << true << ""
                                << "";
    QTest::newRow("ownTipIsCaption") << "Calcular"
                                     << ""
                                     << "Calcular" << false << true << "Ejecuta la acción Calcular."
                                     << "";
}

void TestTooltipFilter::buttonFallback()
{
    QFETCH(QString, text);
    QFETCH(QString, accessible);
    QFETCH(QString, ownTip);
    QFETCH(bool, checkable);
    QFETCH(bool, enabled);
    QFETCH(QString, what);
    QFETCH(QString, condition);
    QWidget parent;
    auto* button = new QPushButton(text, &parent);
    button->setAccessibleName(accessible);
    button->setToolTip(ownTip);
    button->setCheckable(checkable);
    button->setEnabled(enabled);
    CorvantisTooltipFilter filter;
    filter.prepareWidgetActionTooltips(&parent);
    if (what.isEmpty()) {
        QVERIFY(!button->property("_cxAutoTooltip").toBool());
        QCOMPARE(button->toolTip(), ownTip);
        return;
    }
    QVERIFY(button->property("_cxAutoTooltip").toBool());
    const TooltipSpec tip = specOf(button);
    QCOMPARE(tip.whatItDoes, what);
    QCOMPARE(tip.condition, condition);
}

void TestTooltipFilter::toolButtonTakesDefaultAction()
{
    CorvantisTooltipFilter filter;
    QAction action(QStringLiteral("Medir"));
    TooltipSpec tip;
    tip.title = QStringLiteral("Medir");
    tip.whatItDoes = QStringLiteral("Mide distancias");
    setRichToolTip(&action, tip);
    QToolButton button;
    button.setDefaultAction(&action);
    button.setToolTip(QStringLiteral("Medir"));
    filter.ensureButtonToolTip(&button);
    QCOMPARE(button.toolTip(), action.toolTip());
    QCOMPARE(button.property(kTipSpecProperty), action.property(kTipSpecProperty));
    QCOMPARE(button.accessibleName(), QStringLiteral("Medir"));
    QCOMPARE(button.accessibleDescription(),
             QStringLiteral("Medir\nQué hace: Medir - Mide distancias"));

    QToolButton own;
    own.setDefaultAction(&action);
    own.setToolTip(QStringLiteral("Herramienta de medición"));
    filter.ensureButtonToolTip(&own);
    QCOMPARE(own.toolTip(), QStringLiteral("Herramienta de medición"));
}

void TestTooltipFilter::placement_data()
{
    QTest::addColumn<QPoint>("anchor");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<int>("arrow");
    QTest::newRow("free") << QPoint(300, 200) << QPoint(274, 212) << 0;
    QTest::newRow("rightEdge") << QPoint(990, 200) << QPoint(1000 - 6 - 200, 212) << 0;
    QTest::newRow("leftEdge") << QPoint(10, 200) << QPoint(6, 212) << 0;
    QTest::newRow("bottomFlips") << QPoint(300, 780) << QPoint(274, 780 - 100 - 10) << 1;
    QTest::newRow("nearTopStaysBelow") << QPoint(300, 60) << QPoint(274, 72) << 0;
}

void TestTooltipFilter::placement()
{
    QFETCH(QPoint, anchor);
    QFETCH(QPoint, position);
    QFETCH(int, arrow);
    const auto p =
        CorvantisTooltipFilter::placeTip(anchor, QSize(200, 100), QRect(0, 0, 1000, 800));
    QCOMPARE(p.position, position);
    QCOMPARE(int(p.arrow), arrow);
    // Card above the anchor never rises above the top margin.
    const auto tall =
        CorvantisTooltipFilter::placeTip(QPoint(300, 790), QSize(200, 900), QRect(0, 0, 1000, 800));
    QCOMPARE(tall.position.y(), 6);
    QCOMPARE(int(tall.arrow), 1);
    // Without a screen the card goes below, arrow up, unclamped.
    const auto none = CorvantisTooltipFilter::placeTip(QPoint(-50, 5000), QSize(200, 100), {});
    QCOMPARE(none.position, QPoint(-76, 5012));
    QCOMPARE(int(none.arrow), 0);
}

void TestTooltipFilter::delays()
{
    QWidget widget;
    widget.setToolTip(QStringLiteral("Ayuda"));
    CorvantisTooltipFilter filter;
    filter.scheduleWidgetTip(&widget, QStringLiteral("Ayuda"), QPoint(5, 5));
    QVERIFY(filter.isWidgetTipPending());
    QCOMPARE(filter.widgetTipInterval(), 150);
    filter.scheduleWidgetTip(&widget, QStringLiteral("Ayuda"), QPoint(5, 5));
    QCOMPARE(filter.widgetTipInterval(), 700); // Fusion's wake-up delay
    filter.scheduleWidgetTip(&widget, QStringLiteral("   "), QPoint(5, 5));
    QVERIFY(!filter.isWidgetTipPending());
    QCOMPARE(CorvantisTooltipFilter::tipDelay(true, nullptr), 700);
    QCOMPARE(CorvantisTooltipFilter::tipDelay(false, nullptr), 150);
}

void TestTooltipFilter::visibleCardFollowsPointerAtOnce()
{
    QWidget widget;
    widget.resize(200, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    CorvantisTooltipFilter filter;
    filter.showTip(QStringLiteral("Primero"), widget.mapToGlobal(QPoint(50, 50)), &widget);
    QVERIFY(filter.tipWindow()->isVisible());
    QCOMPARE(filter.tipOwner(), &widget);
    const QPoint next = widget.mapToGlobal(QPoint(80, 60));
    filter.scheduleWidgetTip(&widget, QStringLiteral("Segundo"), next);
    QVERIFY(!filter.isWidgetTipPending());
    QCOMPARE(filter.tipLabel()->text(), QStringLiteral("Segundo"));
    QCOMPARE(filter.tipLabel()->textFormat(), Qt::PlainText);
    auto* card = qobject_cast<TooltipCardWidget*>(filter.tipWindow());
    QVERIFY(card);
    QCOMPARE(filter.tipWindow()->x() + card->arrowOffset, next.x());
}

void TestTooltipFilter::inputCancelsTips_data()
{
    QTest::addColumn<int>("type");
    QTest::newRow("mousePress") << int(QEvent::MouseButtonPress);
    QTest::newRow("keyPress") << int(QEvent::KeyPress);
    QTest::newRow("wheel") << int(QEvent::Wheel);
    QTest::newRow("focusOut") << int(QEvent::FocusOut);
    QTest::newRow("leave") << int(QEvent::Leave);
    QTest::newRow("deactivate") << int(QEvent::WindowDeactivate);
}

void TestTooltipFilter::inputCancelsTips()
{
    QFETCH(int, type);
    QWidget widget;
    widget.resize(100, 100);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    CorvantisTooltipFilter filter;
    filter.showTip(QStringLiteral("Visible"), widget.mapToGlobal(QPoint(10, 10)), &widget);
    QWidget other;
    filter.scheduleWidgetTip(&other, QStringLiteral("Pendiente"), QPoint(1, 1));
    QVERIFY(filter.isWidgetTipPending());
    QEvent event{QEvent::Type(type)};
    // The filter sees the event as any application filter would; it never eats it.
    QCOMPARE(filter.eventFilter(&widget, &event), false);
    QVERIFY(!filter.isWidgetTipPending());
    QVERIFY(!filter.tipWindow()->isVisible());
    QCOMPARE(filter.tipOwner(), nullptr);
}

void TestTooltipFilter::pendingTipNeedsPointerInside()
{
    QWidget widget;
    widget.resize(100, 100);
    widget.move(200, 200);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    CorvantisTooltipFilter filter;
    filter.scheduleWidgetTip(&widget, QStringLiteral("Ayuda"), widget.mapToGlobal(QPoint(5, 5)));
    QCursor::setPos(widget.mapToGlobal(QPoint(500, 500)));
    filter.showPendingWidgetTip();
    QVERIFY(!filter.tipWindow() || !filter.tipWindow()->isVisible());
    QCursor::setPos(widget.mapToGlobal(QPoint(50, 50)));
    if (QCursor::pos() != widget.mapToGlobal(QPoint(50, 50))) {
        QSKIP("this platform cannot move the pointer");
    }
    filter.showPendingWidgetTip();
    QVERIFY(filter.tipWindow()->isVisible());
    QCOMPARE(filter.tipOwner(), &widget);
}

void TestTooltipFilter::itemViewTooltip()
{
    QListWidget list;
    list.addItem(QStringLiteral("Lote 1"));
    list.item(0)->setToolTip(QStringLiteral("Área 120 m²"));
    list.addItem(QStringLiteral("Lote 2"));
    list.resize(200, 200);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    CorvantisTooltipFilter filter;
    const QPoint first = list.visualItemRect(list.item(0)).center();
    QHelpEvent withTip(QEvent::ToolTip, first, list.viewport()->mapToGlobal(first));
    QCOMPARE(filter.eventFilter(list.viewport(), &withTip), true);
    QVERIFY(filter.isWidgetTipPending());

    const QPoint second = list.visualItemRect(list.item(1)).center();
    QHelpEvent without(QEvent::ToolTip, second, list.viewport()->mapToGlobal(second));
    QCOMPARE(filter.eventFilter(list.viewport(), &without), false);
    QVERIFY(!filter.isWidgetTipPending());
}

void TestTooltipFilter::menuTipNeedsActiveAction()
{
    CorvantisTooltipFilter filter;
    QMenu menu(QStringLiteral("Editar"));
    QAction* copy = menu.addAction(QStringLiteral("Copiar"));
    QAction* paste = menu.addAction(QStringLiteral("Pegar"));
    QAction* separator = menu.addSeparator();
    menu.popup(QPoint(20, 20));
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    filter.scheduleMenuTip(&menu, separator);
    QVERIFY(!filter.isMenuTipPending());

    filter.scheduleMenuTip(&menu, copy);
    QVERIFY(filter.isMenuTipPending());
    QCOMPARE(filter.menuTipInterval(), 700);
    menu.setActiveAction(paste);
    filter.showPendingMenuTip();
    QVERIFY(!filter.tipWindow() || !filter.tipWindow()->isVisible());

    filter.scheduleMenuTip(&menu, copy);
    menu.setActiveAction(copy);
    filter.showPendingMenuTip();
    QVERIFY(filter.tipWindow()->isVisible());
    QCOMPARE(filter.tipOwner(), &menu);
    QVERIFY(filter.tipLabel()->text().contains(QStringLiteral(">Copiar</b>")));
    menu.hide();
}

QTEST_MAIN(TestTooltipFilter)
#include "tst_tooltipfilter.moc"
