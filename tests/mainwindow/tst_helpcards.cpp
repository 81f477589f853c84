#include "mainwindow/helpcards.h"

#include <QTest>

class TestHelpCards : public QObject
{
    Q_OBJECT

private slots:
    void aboutCard();
    void diagnosticsReport();
};

void TestHelpCards::aboutCard()
{
    const QString html = Corva::aboutCardHtml(QStringLiteral("1.4.4<b>"));
    QVERIFY(html.startsWith(QStringLiteral("<h2>Corvantis Pro 1.4.4&lt;b&gt;</h2>")));
    const int subtitle = html.indexOf(QStringLiteral("Ingeniería Topográfica"));
    const int responsibility = html.indexOf(QStringLiteral("Responsabilidad profesional:"));
    const int licences = html.indexOf(QStringLiteral("Ayuda → Licencias de terceros…"));
    QVERIFY(subtitle > 0 && subtitle < responsibility && responsibility < licences);
}

void TestHelpCards::diagnosticsReport()
{
    QCOMPARE(Corva::systemDiagnosticsReport(QStringLiteral("resumen"), QStringLiteral("a\nb")),
             QStringLiteral("Corvantis - Diagnóstico del sistema\nresumen\n\na\nb"));
    QVERIFY(Corva::runtimeDetailText().contains(QStringLiteral("Qt: ")));
}

QTEST_MAIN(TestHelpCards)
#include "tst_helpcards.moc"
