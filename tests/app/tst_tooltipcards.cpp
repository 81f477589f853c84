#include "app/tooltipcardwidget.h"
#include "app/tooltiputils.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QtTest>

using namespace Corva::Ui;

class TestTooltipCards : public QObject
{
    Q_OBJECT
private slots:
    void shortcutOnlyGivesNothing();
    void textIsEscaped();
    void sectionOrderAndLabels();
    void plainForm_data();
    void plainForm();
    void actionStatusTip_data();
    void actionStatusTip();
    void widgetAccessibility();
    void refreshedFromProperty_data();
    void refreshedFromProperty();
    void arrowPosition_data();
    void arrowPosition();
    void cardWindowSetup();
    void paintedShapeFollowsArrow();
};

void TestTooltipCards::shortcutOnlyGivesNothing()
{
    TooltipSpec tip;
    tip.shortcut = QStringLiteral("Ctrl+S");
    QCOMPARE(richToolTip(tip), QString());
    QCOMPARE(plainToolTip(tip), QString());
    QCOMPARE(richToolTip(QString(), QStringLiteral("  "), QStringLiteral("Ctrl+S")), QString());
}

void TestTooltipCards::textIsEscaped()
{
    TooltipSpec tip;
    tip.title = QStringLiteral("Lote <A> & B");
    tip.whatItDoes = QStringLiteral("línea uno\nlínea dos");
    tip.shortcut = QStringLiteral("Ctrl+<");
    const QString html = richToolTip(tip);
    QVERIFY(html.contains(QStringLiteral("Lote &lt;A&gt; &amp; B</b>")));
    QVERIFY(html.contains(QStringLiteral("línea uno<br>línea dos")));
    QVERIFY(html.contains(QStringLiteral("color:#1B5420; font-size:10px;'>Ctrl+&lt;</span>")));
    QVERIFY(html.startsWith(QStringLiteral("<div style='color:#EDF1ED; max-width:560px;'><div><b "
                                           "style='color:#FFFFFF; font-size:12px;'>")));
}

void TestTooltipCards::sectionOrderAndLabels()
{
    TooltipSpec tip;
    tip.note = QStringLiteral("n");
    tip.result = QStringLiteral("r");
    tip.condition = QStringLiteral("c");
    tip.howToApply = QStringLiteral("h");
    tip.whatItDoes = QStringLiteral("w");
    const QString html = richToolTip(tip);
    const QStringList labels = {QStringLiteral("QUÉ HACE"), QStringLiteral("CÓMO APLICARLO"),
                                QStringLiteral("CONDICIÓN"), QStringLiteral("RESULTADO"),
                                QStringLiteral("NOTA")};
    qsizetype last = -1;
    for (const QString& label : labels) {
        const qsizetype at = html.indexOf(label + QStringLiteral("</span>"));
        QVERIFY2(at > last, qPrintable(label));
        last = at;
    }
    QVERIFY(html.contains(QStringLiteral("<div style='margin-top:7px;'><span style='color:#9FD9AF; "
                                         "font-size:10px; font-weight:700;'>QUÉ HACE</span><br>"
                                         "<span style='color:#EDF1ED; font-weight:500;'>w</span>"
                                         "</div>")));
}

void TestTooltipCards::plainForm_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("shortcut");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("note");
    QTest::addColumn<QString>("expected");
    QTest::newRow("titleShortcutWhat") << " Guardar "
                                       << "Ctrl+S"
                                       << " Guarda el proyecto "
                                       << ""
                                       << "Guardar (Ctrl+S)\nQué hace: Guarda el proyecto";
    QTest::newRow("noShortcut") << "Cortar"
                                << ""
                                << ""
                                << "x"
                                << "Cortar\nNota: x";
    QTest::newRow("noTitle") << ""
                             << "Ctrl+X"
                             << "Corta"
                             << ""
                             << "Qué hace: Corta";
    QTest::newRow("markupKept") << "<b>"
                                << ""
                                << ""
                                << ""
                                << "<b>";
}

void TestTooltipCards::plainForm()
{
    QFETCH(QString, title);
    QFETCH(QString, shortcut);
    QFETCH(QString, what);
    QFETCH(QString, note);
    QFETCH(QString, expected);
    TooltipSpec tip;
    tip.title = title;
    tip.shortcut = shortcut;
    tip.whatItDoes = what;
    tip.note = note;
    QCOMPARE(plainToolTip(tip), expected);
}

void TestTooltipCards::actionStatusTip_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("expected");
    QTest::newRow("titleAndWhat") << "Guardar"
                                  << "Guarda"
                                  << "h"
                                  << "r"
                                  << "Guardar - Guarda";
    QTest::newRow("whatOnly") << ""
                              << "Guarda"
                              << "h"
                              << "r"
                              << "Guarda";
    QTest::newRow("resultOnly") << ""
                                << ""
                                << ""
                                << "Listo"
                                << "Listo";
    QTest::newRow("howBeforeResult") << "T"
                                     << ""
                                     << "Haga"
                                     << "Listo"
                                     << "Haga";
    QTest::newRow("titleLast") << "T"
                               << ""
                               << ""
                               << ""
                               << "T";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << "";
}

void TestTooltipCards::actionStatusTip()
{
    QFETCH(QString, title);
    QFETCH(QString, what);
    QFETCH(QString, how);
    QFETCH(QString, result);
    QFETCH(QString, expected);
    QAction action;
    TooltipSpec tip;
    tip.title = title;
    tip.whatItDoes = what;
    tip.howToApply = how;
    tip.result = result;
    setRichToolTip(&action, tip);
    QCOMPARE(action.statusTip(), expected);
    QCOMPARE(action.toolTip(), richToolTip(tip));
    QCOMPARE(action.whatsThis(), richToolTip(tip));
    QCOMPARE(action.property(kTipSpecProperty).toStringList(), tip.packed());
    setRichToolTip(static_cast<QAction*>(nullptr), tip); // no effect, no crash
}

void TestTooltipCards::widgetAccessibility()
{
    TooltipSpec tip;
    tip.title = QStringLiteral("  Exportar ");
    tip.whatItDoes = QStringLiteral("Exporta");
    QPushButton unnamed;
    setRichToolTip(static_cast<QWidget*>(&unnamed), tip);
    QCOMPARE(unnamed.accessibleName(), QStringLiteral("Exportar"));
    QCOMPARE(unnamed.accessibleDescription(), QStringLiteral("Exportar\nQué hace: Exporta"));

    QPushButton named;
    named.setAccessibleName(QStringLiteral("Botón exportar"));
    setRichToolTip(static_cast<QWidget*>(&named), tip);
    QCOMPARE(named.accessibleName(), QStringLiteral("Botón exportar"));
    QCOMPARE(named.accessibleDescription(), QStringLiteral("Exportar\nQué hace: Exporta"));
    QCOMPARE(named.toolTip(), richToolTip(tip));
}

void TestTooltipCards::refreshedFromProperty_data()
{
    QTest::addColumn<QVariant>("property");
    QTest::addColumn<bool>("rebuilt");
    const QStringList seven = {"Título", "Hace", "", "", "", "", ""};
    QTest::newRow("sevenStrings") << QVariant(seven) << true;
    QTest::newRow("sixStrings") << QVariant(QStringList{"a", "b", "c", "d", "e", "f"}) << false;
    QTest::newRow("missing") << QVariant() << false;
    QTest::newRow("sevenEmpty") << QVariant(QStringList(7)) << false;
}

void TestTooltipCards::refreshedFromProperty()
{
    QFETCH(QVariant, property);
    QFETCH(bool, rebuilt);
    QObject object;
    object.setProperty(kTipSpecProperty, property);
    const QString result = refreshedRichToolTip(&object, QStringLiteral("respaldo"));
    if (rebuilt) {
        QCOMPARE(result, richToolTip(TooltipSpec::unpacked(property.toStringList())));
    } else {
        QCOMPARE(result, QStringLiteral("respaldo"));
    }
    QCOMPARE(refreshedRichToolTip(nullptr, QStringLiteral("x")), QStringLiteral("x"));
}

void TestTooltipCards::arrowPosition_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<double>("x");
    QTest::newRow("nearLeft") << 5 << 18.5;
    QTest::newRow("default") << 26 << 26.0;
    QTest::newRow("beyondRight") << 500 << 200.0 - 0.5 - 18.0;
}

void TestTooltipCards::arrowPosition()
{
    QFETCH(int, offset);
    QFETCH(double, x);
    QCOMPARE(TooltipCardWidget::arrowTipX(QSize(200, 60), offset), x);
    // The tip of the upward arrow is the shape's topmost point, at that x.
    const QPainterPath shape =
        TooltipCardWidget::cardShape(QSize(200, 60), TooltipArrow::Up, offset);
    QCOMPARE(shape.boundingRect().top(), 1.0); // body top 8.5, tip 8 above it plus 0.5
    QVERIFY(shape.contains(QPointF(x, 2.0)));
    QVERIFY(!shape.contains(QPointF(x - 7.0, 2.0)));
}

void TestTooltipCards::cardWindowSetup()
{
    QLabel* label = nullptr;
    std::unique_ptr<QWidget> window(createTooltipWindow(&label));
    QVERIFY(label);
    QCOMPARE(window->objectName(), QStringLiteral("cxTooltipWindow"));
    QCOMPARE(label->objectName(), QStringLiteral("cxTooltipLabel"));
    QVERIFY(window->windowFlags().testFlag(Qt::ToolTip));
    QVERIFY(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(window->testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(window->testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(label->maximumWidth(), 620);
    QCOMPARE(label->styleSheet(), tooltipLabelQss());
    QCOMPARE(window->layout()->contentsMargins(), QMargins(0, 8, 0, 0));
    setTooltipWindowArrow(window.get(), TooltipArrow::Down, 40);
    QCOMPARE(window->layout()->contentsMargins(), QMargins(0, 0, 0, 8));
    auto* card = qobject_cast<TooltipCardWidget*>(window.get());
    QCOMPARE(card->arrowOffset, 40);
    QLabel other;
    setTooltipWindowArrow(&other, TooltipArrow::Down, 3); // ignored
    setTooltipWindowArrow(nullptr, TooltipArrow::Down, 3);
}

void TestTooltipCards::paintedShapeFollowsArrow()
{
    std::unique_ptr<QWidget> window(createTooltipWindow());
    window->resize(120, 50);
    setTooltipWindowArrow(window.get(), TooltipArrow::Down, 60);
    QImage image(window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    window->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    // The arrow tip region below the body is painted; the corners outside it are not.
    QVERIFY(qAlpha(image.pixel(60, 47)) > 0);
    QCOMPARE(qAlpha(image.pixel(20, 48)), 0);
    QVERIFY(qAlpha(image.pixel(60, 4)) > 0);
}

QTEST_MAIN(TestTooltipCards)
#include "tst_tooltipcards.moc"
