#include "cad/commandui/overlappickmenu.h"

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>

using namespace Corva;
using namespace Corva::Ui;

Q_DECLARE_METATYPE(QList<int>)

class TestOverlapPickMenu : public QObject
{
    Q_OBJECT

private slots:
    void numberKeysPick_data();
    void numberKeysPick();
    void iconColours();
    void rowsPaint();
    void badgeText_data();
    void badgeText();
    void badgeHidesOnInput();
    void mergeCandidates_data();
    void mergeCandidates();
    void popupsAllowedHere();
};

void TestOverlapPickMenu::numberKeysPick_data()
{
    QTest::addColumn<int>("items");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("picked");  // −1: nothing triggered

    QTest::newRow("first") << 10 << int(Qt::Key_1) << 0 << 0;
    QTest::newRow("ninth") << 10 << int(Qt::Key_9) << 0 << 8;
    QTest::newRow("beyond the items") << 3 << int(Qt::Key_5) << 0 << -1;
    QTest::newRow("with a modifier") << 3 << int(Qt::Key_2) << int(Qt::ControlModifier) << -1;
}

void TestOverlapPickMenu::numberKeysPick()
{
    QFETCH(int, items);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, picked);

    OverlapPickMenu menu(QStringLiteral("Entidades"), nullptr);
    for (int i = 0; i < items; ++i)
        menu.addItem(OverlapPickItem{QStringLiteral("Lote %1").arg(i + 1), QStringLiteral("LOTES"), QString(), Qt::red, Polygon, {}});
    QCOMPARE(menu.itemActions.size(), items);
    QVERIFY(!menu.headerAction->isEnabled());

    QAction* triggered = nullptr;
    connect(&menu, &QMenu::triggered, &menu, [&triggered](QAction* a) { triggered = a; });
    QTimer::singleShot(0, &menu, [&menu, key, modifiers] {
        QKeyEvent press(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), QString(QChar('0' + key - Qt::Key_0)));
        QApplication::sendEvent(&menu, &press);
        if (menu.isVisible())
            menu.close();
    });
    menu.exec(QPoint(100, 100));
    if (picked < 0)
        QVERIFY(triggered == nullptr);
    else
        QCOMPARE(triggered, menu.itemActions.at(picked));
}

void TestOverlapPickMenu::iconColours()
{
    using OverlapPickDetail::iconColor;
    QCOMPARE(iconColor(Qt::white), OverlapPickDetail::kInk);
    QCOMPARE(iconColor(QColor()), OverlapPickDetail::kInk);
    QCOMPARE(iconColor(QColor(200, 30, 30)), QColor(200, 30, 30));
    QVERIFY(OverlapPickDetail::kindPath(99).isEmpty());
    for (int kind = Line; kind <= Viewport; ++kind)
        QVERIFY(!OverlapPickDetail::kindPath(kind).isEmpty());
}

void TestOverlapPickMenu::rowsPaint()
{
    OverlapPickMenu menu(QStringLiteral("Entidades"), nullptr);
    menu.addItem(OverlapPickItem{QStringLiteral("Un nombre de lote muy largo que no cabe en la fila"), QString(), QString(),
                                 QColor(), Polygon, {}});
    menu.addItem(OverlapPickItem{QStringLiteral("Punto 12"), QStringLiteral("PUNTOS"), QString(), Qt::blue, Point, {}});
    menu.adjustSize();
    QVERIFY(menu.width() >= 244);
    QImage image(menu.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    menu.render(&image);
    // The light panel is painted over the whole menu.
    QVERIFY(qAlpha(image.pixel(menu.width() / 2, menu.height() / 2)) > 200);
}

void TestOverlapPickMenu::badgeText_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("none") << 0 << "2+";
    QTest::newRow("one") << 1 << "2+";
    QTest::newRow("two") << 2 << "2";
    QTest::newRow("many") << 137 << "137";
}

void TestOverlapPickMenu::badgeText()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QWidget parent;
    OverlapPickBadge badge(&parent);
    QVERIFY(badge.isHidden());
    badge.count = count;
    QCOMPARE(badge.text(), text);
    QVERIFY(badge.textWidth() > 0);
}

void TestOverlapPickMenu::badgeHidesOnInput()
{
    QWidget parent;
    parent.resize(200, 200);
    OverlapPickBadge badge(&parent);
    badge.show();
    QVERIFY(!badge.isHidden());
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&parent, &press);
    QVERIFY(badge.isHidden());
    badge.show();
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    QApplication::sendEvent(&parent, &key);
    QVERIFY(badge.isHidden());
}

void TestOverlapPickMenu::mergeCandidates_data()
{
    QTest::addColumn<QList<int>>("list");
    QTest::addColumn<QList<int>>("set");
    QTest::addColumn<QList<int>>("merged");
    QTest::newRow("example") << QList<int>{5, 1} << QList<int>{3, -2, 5} << QList<int>{1, 3, 5};
    QTest::newRow("empty") << QList<int>{} << QList<int>{} << QList<int>{};
    QTest::newRow("repeats kept") << QList<int>{4, 4, -1} << QList<int>{4, 0} << QList<int>{-1, 0, 4, 4};
}

void TestOverlapPickMenu::mergeCandidates()
{
    QFETCH(QList<int>, list);
    QFETCH(QList<int>, set);
    QFETCH(QList<int>, merged);
    const QSet<int> values(set.cbegin(), set.cend());
    QList<int> fast = list;
    appendMissingCandidatesSorted(fast, values);
    QCOMPARE(fast, merged);
    QList<int> plain = list;
    appendMissingCandidatesSortedReference(plain, values);
    QCOMPARE(plain, merged);

    // Random lists: the fast form equals the plain one.
    std::srand(7);
    for (int round = 0; round < 50; ++round) {
        QList<int> a;
        QSet<int> s;
        for (int i = 0; i < std::rand() % 40; ++i)
            a.append(std::rand() % 60 - 5);
        for (int i = 0; i < std::rand() % 40; ++i)
            s.insert(std::rand() % 60 - 5);
        QList<int> x = a;
        QList<int> y = a;
        appendMissingCandidatesSorted(x, s);
        appendMissingCandidatesSortedReference(y, s);
        QCOMPARE(x, y);
    }
}

void TestOverlapPickMenu::popupsAllowedHere()
{
    // Only macOS refuses popups while in the background.
    QVERIFY(popupMenuAllowedNow());
}

QTEST_MAIN(TestOverlapPickMenu)
#include "tst_overlappickmenu.moc"
