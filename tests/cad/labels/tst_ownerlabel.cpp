#include "cad/kit/labels/ownerlabel.h"

#include <QTest>

using namespace Corva;

class TstOwnerLabel : public QObject
{
    Q_OBJECT

private slots:
    void centralLabel_data();
    void centralLabel();
    void nameParts();
};

void TstOwnerLabel::centralLabel_data()
{
    QTest::addColumn<QString>("owners");
    QTest::addColumn<QString>("singular");
    QTest::addColumn<QString>("plural");
    QTest::addColumn<QString>("expected");
    QTest::newRow("twoBySemicolon") << "Ana Quispe; Luis Mamani" << "" << ""
                                    << "Propietarios:\nAna Quispe\nLuis Mamani";
    QTest::newRow("onlySeparators") << "  , ; ,  " << "" << "" << "Propietario:\nN/A";
    QTest::newRow("oneName") << " Rosa Flores " << "" << "" << "Propietario:\nRosa Flores";
    QTest::newRow("crlfIsOneSeparator") << "Ana\r\nLuis" << "" << "" << "Propietarios:\nAna\nLuis";
    QTest::newRow("pluralTitleTrimmed") << "Ana,Luis" << "Titular" << "  Titulares  "
                                        << "Titulares:\nAna\nLuis";
    QTest::newRow("singularTitleForNone") << "" << " Titular " << "Titulares" << "Titular:\nN/A";
}

void TstOwnerLabel::centralLabel()
{
    QFETCH(QString, owners);
    QFETCH(QString, singular);
    QFETCH(QString, plural);
    QFETCH(QString, expected);
    QCOMPARE(formatCentralOwnerLabel(owners, singular, plural), expected);
}

void TstOwnerLabel::nameParts()
{
    QCOMPARE(ownerNameParts(QStringLiteral("a;b\nc\r\n, d ,")), (QStringList{"a", "b", "c", "d"}));
    QCOMPARE(formatOwnerNamesMultiline(QStringLiteral(" ; "), QStringLiteral("-")), QStringLiteral("-"));
}

QTEST_GUILESS_MAIN(TstOwnerLabel)
#include "tst_ownerlabel.moc"
