#include "cad/commandbar/commandentrybubble.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

using namespace Corva;

namespace {

QList<CommandSuggestion> nineLines()
{
    QList<CommandSuggestion> catalog;
    for (const char* name : {"linea", "lineas", "linear", "lindero", "linde", "lino", "linaje", "lince", "lindo"})
        catalog.append(CommandSuggestion{QString::fromLatin1(name), QStringLiteral("Descripción"), false});
    catalog.append(CommandSuggestion{QStringLiteral("circulo"), QString(), false});
    return catalog;
}

bool hasHighlightGreen(const QImage& image, const QRect& area)
{
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left() + 3; x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 180 && c.red() >= 110 && c.red() <= 170 && c.blue() < 180)
                return true;
        }
    }
    return false;
}

void click(QWidget* w, const QPoint& press, const QPoint& release)
{
    QMouseEvent down(QEvent::MouseButtonPress, press, w->mapToGlobal(press), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QMouseEvent up(QEvent::MouseButtonRelease, release, w->mapToGlobal(release), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &up);
}

} // namespace

class TestCommandEntryBubble : public QObject
{
    Q_OBJECT

private slots:
    void nearTheCornerItOpensUpAndLeft();
    void narrowCanvasPinsTheBubble();
    void heightsAndRows();
    void keysMoveTheHighlightOnScreen();
    void typingKeepsOrResetsTheSelection();
    void clickRunsOnlyOnTheSameRow();
    void backdropIsCapturedOncePerArea();
    void renderingAndHighlight();
    void emptyTextDismisses();
};

void TestCommandEntryBubble::nearTheCornerItOpensUpAndLeft()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(790, 590));
    QVERIFY(bubble.flippedHorizontally());
    QVERIFY(bubble.flippedVertically());
    QCOMPARE(bubble.geometry(), QRect(790 - 252, 590 - 182 - 16, 236, 182));
    // The best match sits next to the input row, at the bottom.
    QVERIFY(bubble.rowRect(0).top() > bubble.rowRect(5).top());
    QVERIFY(bubble.computeLayout().input.top() > bubble.rowRect(0).top());
    QCOMPARE(bubble.shadowWidget()->geometry(), bubble.geometry().adjusted(-46, -46, 46, 46));
    QVERIFY(!bubble.shadowWidget()->isHidden());

    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QVERIFY(!bubble.flippedHorizontally() && !bubble.flippedVertically());
    QCOMPARE(bubble.geometry().topLeft(), QPoint(116, 116));
    QCOMPARE(bubble.rowRect(0).top(), 34);
}

void TestCommandEntryBubble::narrowCanvasPinsTheBubble()
{
    QWidget host;
    host.resize(200, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 50));
    QCOMPARE(bubble.geometry().left(), 8);

    // A content rectangle narrows where the bubble may go.
    QWidget wide;
    wide.resize(800, 600);
    CommandEntryBubble inside(&wide);
    inside.setCatalog(nineLines());
    inside.contentRectProvider = [] { return QRect(100, 100, 400, 300); };
    inside.showAtHostPoint(QStringLiteral("lin"), QPoint(700, 50));
    QCOMPARE(inside.geometry().left(), 499 - 252);
    QCOMPARE(inside.geometry().top(), 116);
}

void TestCommandEntryBubble::heightsAndRows()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QCOMPARE(bubble.matches().size(), 9);
    QCOMPARE(bubble.visibleRowCount(), 6);
    QCOMPARE(bubble.height(), 182);
    QVERIFY(!bubble.rowRect(6).isValid());
    QCOMPARE(bubble.rowAt(QPoint(10, 34)), 0);
    QCOMPARE(bubble.rowAt(QPoint(10, 55)), 0);  // edges included: the lower row's top is 55 too
    QCOMPARE(bubble.rowAt(QPoint(10, 20)), -1);

    bubble.showAboveBar(QStringLiteral("lin"), QRect(300, 500, 200, 30));
    QCOMPARE(bubble.height(), 151);
    QCOMPARE(bubble.geometry(), QRect(300, 500 - 6 - 151, 236, 151));
    QCOMPARE(bubble.computeLayout().input.height(), 0);
    QVERIFY(!bubble.caretVisible());

    bubble.showAtHostPoint(QStringLiteral("zzz"), QPoint(100, 100));
    QCOMPARE(bubble.computeLayout().rows.height(), 22);
    QVERIFY(bubble.selectedCommand().isEmpty());
    QVERIFY(bubble.ghostText().isEmpty());
}

void TestCommandEntryBubble::keysMoveTheHighlightOnScreen()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    bubble.moveSelectionVisually(-1);
    QCOMPARE(bubble.selectedRow(), 5);
    bubble.moveSelectionVisually(1);
    QCOMPARE(bubble.selectedRow(), 0);

    // Above a bar the rows run upwards: up on screen is the next row.
    bubble.showAboveBar(QStringLiteral("lin"), QRect(300, 500, 200, 30));
    const int before = bubble.rowRect(0).top();
    bubble.moveSelectionVisually(-1);
    QCOMPARE(bubble.selectedRow(), 1);
    QVERIFY(bubble.rowRect(1).top() < before);
    QCOMPARE(bubble.selectedCommand(), QStringLiteral("lineas"));
}

void TestCommandEntryBubble::typingKeepsOrResetsTheSelection()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    bubble.moveSelectionVisually(1);
    bubble.moveSelectionVisually(1);
    QCOMPARE(bubble.selectedRow(), 2);
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QCOMPARE(bubble.selectedRow(), 2);
    bubble.showAtHostPoint(QStringLiteral("line"), QPoint(100, 100));
    QCOMPARE(bubble.selectedRow(), 0);
    QCOMPARE(bubble.selectedCommand(), QStringLiteral("linea"));
    QCOMPARE(bubble.ghostText(), QStringLiteral("a"));
}

void TestCommandEntryBubble::clickRunsOnlyOnTheSameRow()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    QStringList activated;
    bubble.onActivate = [&activated](const QString& command) { activated.append(command); };
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    const QPoint row1 = bubble.rowRect(1).center();
    const QPoint row2 = bubble.rowRect(2).center();
    click(&bubble, row1, row2);
    QVERIFY(activated.isEmpty());
    click(&bubble, row2, row2);
    QCOMPARE(activated, QStringList{QStringLiteral("linear")});
}

void TestCommandEntryBubble::backdropIsCapturedOncePerArea()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    int grabs = 0;
    QRect asked;
    bubble.backdropGrabber = [&](const QRect& r) {
        ++grabs;
        asked = r;
        QImage image(r.size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(QColor(40, 120, 200));
        return image;
    };
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QCOMPARE(grabs, 1);
    QVERIFY(!bubble.backdrop().isNull());
    QCOMPARE(asked, QRect(QPoint(116 - 20, 116 - 20), QPoint(116 + 235 + 20, 116 + 182 + 19)));
    // Fewer rows, same anchor: still inside the captured area.
    bubble.showAtHostPoint(QStringLiteral("linea"), QPoint(100, 100));
    QCOMPARE(grabs, 1);
    // Moving far away captures again.
    bubble.showAtHostPoint(QStringLiteral("linea"), QPoint(400, 300));
    QCOMPARE(grabs, 2);
    // The glass is more saturated than the canvas under it.
    const QColor c = bubble.backdrop().pixelColor(bubble.backdrop().width() / 2, bubble.backdrop().height() / 2);
    QVERIFY(c.blue() - c.red() > 200 - 40);
    bubble.dismiss();
    QVERIFY(bubble.backdrop().isNull());
    QVERIFY(!bubble.backdropRect().isValid());
    QVERIFY(bubble.shadowWidget()->isHidden());
}

void TestCommandEntryBubble::renderingAndHighlight()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    const QImage image = bubble.renderToImage(2.0);
    QCOMPARE(image.size(), QSize(472, 364));
    QCOMPARE(image.devicePixelRatio(), 2.0);
    QCOMPARE(bubble.renderToImage(qQNaN()).size(), QSize(236, 182));

    // "lin" is highlighted inside "polilinea" but not inside "Línea" (compared as written).
    CommandEntryBubble other(&host);
    other.setCatalog({CommandSuggestion{QStringLiteral("polilinea"), QString(), false}});
    other.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QVERIFY(hasHighlightGreen(other.renderToImage(1.0), other.rowRect(0)));
    other.setCatalog({CommandSuggestion{QStringLiteral("Línea"), QString(), false}});
    other.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QCOMPARE(other.matches().size(), 1);  // matching folds accents, the highlight does not
    QVERIFY(!hasHighlightGreen(other.renderToImage(1.0), other.rowRect(0)));
}

void TestCommandEntryBubble::emptyTextDismisses()
{
    QWidget host;
    host.resize(800, 600);
    CommandEntryBubble bubble(&host);
    bubble.setCatalog(nineLines());
    bubble.showAtHostPoint(QStringLiteral("lin"), QPoint(100, 100));
    QVERIFY(!bubble.isHidden());
    bubble.showAtHostPoint(QString(), QPoint(100, 100));
    QVERIFY(bubble.isHidden());
    QVERIFY(bubble.matches().isEmpty());
}

QTEST_MAIN(TestCommandEntryBubble)
#include "tst_commandentrybubble.moc"
