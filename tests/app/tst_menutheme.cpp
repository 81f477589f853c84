#include "app/apppalette.h"
#include "app/appresources.h"
#include "app/menustylecapplier.h"
#include "app/menutheme.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QToolTip>
#include <QtTest>

using Corva::MenuTheme;

class TestMenuTheme : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void themeFromKey_data();
    void themeFromKey();
    void sheetColours_data();
    void sheetColours();
    void imagesNamedBySheetsExist();
    void paletteAndTooltipColours();
    void sameThemeRestylesNothing();
    void themeChangeRestylesStyledMenusOnly();
    void polishThemesNewMenus();
    void comboPopupGetsChromeOnce();
};

void TestMenuTheme::initTestCase()
{
    Corva::initAppResources();
    const auto appliers = [] {
        return qApp->findChildren<Corva::MenuStyleCApplier*>(QString(), Qt::FindDirectChildrenOnly)
            .size();
    };
    QCOMPARE(appliers(), 0);
    Corva::installMenuStyleC(qApp);
    QCOMPARE(appliers(), 1);
    // A second call must not add a second filter.
    Corva::installMenuStyleC(qApp);
    QCOMPARE(appliers(), 1);
}

void TestMenuTheme::init()
{
    Corva::setMenuTheme(MenuTheme::Blanco);
}

void TestMenuTheme::themeFromKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("theme");
    QTest::newRow("verdeCapitalsSpaces") << "  VeRDe " << 2;
    QTest::newRow("oscuroCapitals") << "OSCURO" << 1;
    QTest::newRow("blanco") << "blanco" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("other") << "azul" << 0;
}

void TestMenuTheme::themeFromKey()
{
    QFETCH(QString, key);
    QFETCH(int, theme);
    QCOMPARE(int(Corva::menuThemeFromKey(key)), theme);
}

void TestMenuTheme::sheetColours_data()
{
    QTest::addColumn<int>("theme");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("check");
    QTest::addColumn<QString>("checkSelected");
    QTest::newRow("white") << 0 << "background-color: #E8F5E8;  color: #113D1D;"
                           << "menu_check_green"
                           << "menu_check_green";
    QTest::newRow("dark") << 1 << "background-color: #1F8A43;  color: #FFFFFF;"
                          << "menu_check_white"
                          << "menu_check_white";
    QTest::newRow("green") << 2 << "background-color: #FFFFFF;  color: #1B5420;"
                           << "menu_check_white"
                           << "menu_check_green";
}

void TestMenuTheme::sheetColours()
{
    QFETCH(int, theme);
    QFETCH(QString, selected);
    QFETCH(QString, check);
    QFETCH(QString, checkSelected);
    const QString qss = Corva::menuStyleQss(MenuTheme(theme));
    QVERIFY(qss.contains(QStringLiteral("QMenu::item:selected {  ") + selected + "}"));
    QVERIFY(qss.contains("QMenu::indicator:checked {  image: url(:/icons/" + check + ".svg);}"));
    QVERIFY(qss.contains("QMenu::indicator:checked:selected {  image: url(:/icons/" +
                         checkSelected + ".svg);}"));
    QVERIFY(!qss.contains(QLatin1Char('%')));
}

void TestMenuTheme::imagesNamedBySheetsExist()
{
    QString all = Corva::baseStyleSheet();
    for (int t = 0; t < 3; ++t) {
        all += Corva::menuStyleQss(MenuTheme(t));
    }
    static const QRegularExpression url(QStringLiteral("url\\(([^)]+)\\)"));
    int count = 0;
    for (auto it = url.globalMatch(all); it.hasNext();) {
        const QString path = it.next().captured(1);
        QVERIFY2(QFile::exists(path), qPrintable(path));
        ++count;
    }
    QVERIFY(count >= 9);
    QVERIFY(QFile::exists(QStringLiteral(":/icons/Corvantis.png")));
    QVERIFY(!Corva::baseStyleSheet().contains(QStringLiteral("QMenu ")));
    QVERIFY(!Corva::baseStyleSheet().contains(QStringLiteral("QMenu{")));
}

void TestMenuTheme::paletteAndTooltipColours()
{
    const QPalette p = Corva::applicationPalette();
    QCOMPARE(p.color(QPalette::Inactive, QPalette::Window), QColor("#E8F5E8"));
    QCOMPARE(p.color(QPalette::Disabled, QPalette::Highlight), QColor("#43A047"));
    QCOMPARE(p.color(QPalette::Active, QPalette::ToolTipBase), QColor("#1F2420"));
    QCOMPARE(p.color(QPalette::PlaceholderText), QColor("#BDBDBD"));
    Corva::applyTooltipPalette();
    const QPalette tip = QToolTip::palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        QCOMPARE(tip.color(group, QPalette::Window), QColor("#1F2420"));
        QCOMPARE(tip.color(group, QPalette::Base), QColor("#1F2420"));
        QCOMPARE(tip.color(group, QPalette::Text), QColor("#F7FFF7"));
        QCOMPARE(tip.color(group, QPalette::ToolTipText), QColor("#F7FFF7"));
    }
}

void TestMenuTheme::sameThemeRestylesNothing()
{
    QMenu menu;
    Corva::applyMenuStyleC(&menu, true);
    menu.setStyleSheet(QStringLiteral("QMenu { color: red; }"));
    Corva::setMenuTheme(MenuTheme::Blanco);
    QCOMPARE(menu.styleSheet(), QStringLiteral("QMenu { color: red; }"));
}

void TestMenuTheme::themeChangeRestylesStyledMenusOnly()
{
    QMenu styled;
    Corva::applyMenuStyleC(&styled, false);
    QCOMPARE(styled.property(Corva::kMenuThemeProperty).toInt(), 0);
    QMenu own;
    own.setStyleSheet(QStringLiteral("QMenu { color: red; }"));

    Corva::setMenuTheme(MenuTheme::Verde);
    QCOMPARE(styled.styleSheet(), Corva::menuStyleQss(MenuTheme::Verde));
    QCOMPARE(styled.property(Corva::kMenuThemeProperty).toInt(), 2);
    // The native-frame choice made when it was styled is kept.
    QCOMPARE(styled.property(Corva::kMenuSuppressNativeFrameProperty).toBool(), false);
    QCOMPARE(own.styleSheet(), QStringLiteral("QMenu { color: red; }"));
    QVERIFY(!styled.property(Corva::kMenuStyleApplyingProperty).toBool());
}

void TestMenuTheme::polishThemesNewMenus()
{
    Corva::setMenuTheme(MenuTheme::Oscuro);
    QMenu plain;
    plain.addAction(QStringLiteral("Copiar"));
    plain.ensurePolished();
    QCOMPARE(plain.styleSheet(), Corva::menuStyleQss(MenuTheme::Oscuro));
    QCOMPARE(plain.property(Corva::kMenuSuppressNativeFrameProperty).toBool(), false);
    QVERIFY(!plain.windowFlags().testFlag(Qt::FramelessWindowHint));

    QMenu own;
    own.setStyleSheet(QStringLiteral("QMenu { color: red; }"));
    own.ensurePolished();
    QCOMPARE(own.styleSheet(), QStringLiteral("QMenu { color: red; }"));
    QCOMPARE(own.property(Corva::kMenuSuppressNativeFrameProperty).toBool(), true);
    QVERIFY(own.windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(own.windowFlags().testFlag(Qt::NoDropShadowWindowHint));
    QVERIFY(own.testAttribute(Qt::WA_TranslucentBackground));
}

void TestMenuTheme::comboPopupGetsChromeOnce()
{
    QComboBox combo;
    combo.addItems({QStringLiteral("Norte"), QStringLiteral("Sur")});
    combo.show();
    QVERIFY(QTest::qWaitForWindowExposed(&combo));
    QCOMPARE(combo.property(Corva::kComboPopupChromeProperty).toBool(), true);
    QWidget* container = combo.view()->window();
    QVERIFY(container != combo.window());
    QCOMPARE(container->property(Corva::kComboPopupChromeProperty).toBool(), true);
    QVERIFY(container->windowFlags().testFlag(Qt::FramelessWindowHint));
    QVERIFY(container->testAttribute(Qt::WA_TranslucentBackground));
    QVERIFY(container->styleSheet().contains(QStringLiteral("cvComboPopupChrome")));

    // A popup container that already has a sheet of its own keeps it.
    QComboBox second;
    second.addItem(QStringLiteral("Este"));
    second.view()->window()->setStyleSheet(QStringLiteral("QFrame { border: 2px solid red; }"));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QCOMPARE(second.view()->window()->styleSheet(),
             QStringLiteral("QFrame { border: 2px solid red; }"));
    QCOMPARE(second.view()->window()->property(Corva::kComboPopupChromeProperty).toBool(), true);
}

QTEST_MAIN(TestMenuTheme)
#include "tst_menutheme.moc"
