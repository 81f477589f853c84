#include "model/lot/lotnames.h"
#include "model/lot/prediotype.h"

#include <QTest>

using namespace Corva;

Q_DECLARE_METATYPE(Corva::ProjectOperationMode)

namespace {

Lot namedLot(const QString& name, const QString& manzana, const QString& type = QString())
{
    Lot lot;
    lot.display_name = name;
    lot.report_data.manzana = manzana;
    lot.report_data.tipo_predio = type;
    return lot;
}

} // namespace

class TstLotNames : public QObject
{
    Q_OBJECT

private slots:
    void fallbackName_data();
    void fallbackName();
    void ruralType_data();
    void ruralType();
    void conflict_data();
    void conflict();
    void reservedTokens_data();
    void reservedTokens();
    void selfNeverClashesWhenIndexGiven();
};

void TstLotNames::fallbackName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trimmed") << "  Parque " << 0 << "Parque";
    QTest::newRow("blankUsesPosition") << "   " << 4 << "Lote 5";
    QTest::newRow("blankNegativeIndex") << "" << -1 << "Lote";
}

void TstLotNames::fallbackName()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, expected);
    QCOMPARE(fallbackLotDisplayName(namedLot(name, QString()), index), expected);
}

void TstLotNames::ruralType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("rural");
    QTest::newRow("agricola") << " agrícola" << true;
    QTest::newRow("rusticoAccent") << "RÚSTICO" << true;
    QTest::newRow("rustico") << "Rustico" << true;
    QTest::newRow("rural") << "rural" << true;
    QTest::newRow("urbano") << "Urbano" << false;
    QTest::newRow("empty") << "  " << false;
    QTest::newRow("ruPrefixOnly") << "Ruta" << false;
}

void TstLotNames::ruralType()
{
    QFETCH(QString, type);
    QFETCH(bool, rural);
    QCOMPARE(isRuralPredioType(type), rural);
}

void TstLotNames::conflict_data()
{
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<QString>("candidateType");
    QTest::addColumn<QString>("manzana");
    QTest::addColumn<QString>("existingName");
    QTest::addColumn<QString>("existingManzana");
    QTest::addColumn<QString>("existingType");
    QTest::addColumn<QString>("existingLote");
    QTest::addColumn<int>("expected");

    QTest::newRow("urbanSameBlockTrimmedUpper") << "A-1"
                                                << ""
                                                << "b"
                                                << "A-1"
                                                << " B "
                                                << ""
                                                << "" << 1;
    QTest::newRow("urbanOtherBlock") << "A-1"
                                     << ""
                                     << "B"
                                     << "A-1"
                                     << "C"
                                     << ""
                                     << "" << -1;
    QTest::newRow("urbanBothWithoutBlock") << "A-1"
                                           << ""
                                           << ""
                                           << "A-1"
                                           << ""
                                           << ""
                                           << "" << 1;
    QTest::newRow("caseFolded") << "LOTE 1"
                                << ""
                                << ""
                                << "Lote 1"
                                << ""
                                << ""
                                << "" << 1;
    QTest::newRow("accentsCount") << "Área 1"
                                  << ""
                                  << ""
                                  << "Area 1"
                                  << ""
                                  << ""
                                  << "" << -1;
    QTest::newRow("ruralAgainstUrbanAnyBlock") << "12"
                                               << "Rural"
                                               << "A"
                                               << "12"
                                               << "B"
                                               << ""
                                               << "" << 1;
    QTest::newRow("urbanAgainstUrbanOtherBlock") << "12"
                                                 << ""
                                                 << "A"
                                                 << "12"
                                                 << "B"
                                                 << ""
                                                 << "" << -1;
    QTest::newRow("urbanAgainstRuralLote") << "12"
                                           << ""
                                           << "A"
                                           << "Parcela"
                                           << "B"
                                           << "Agrícola"
                                           << "12" << 1;
    QTest::newRow("blankCandidate") << "   "
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << ""
                                    << "" << -1;
    QTest::newRow("unnamedFallbackClashes") << "lote 2"
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << ""
                                            << "" << 1;
}

void TstLotNames::conflict()
{
    QFETCH(QString, candidate);
    QFETCH(QString, candidateType);
    QFETCH(QString, manzana);
    QFETCH(QString, existingName);
    QFETCH(QString, existingManzana);
    QFETCH(QString, existingType);
    QFETCH(QString, existingLote);
    QFETCH(int, expected);

    Lot other = namedLot(existingName, existingManzana, existingType);
    other.report_data.lote = existingLote;
    const QList<Lot> lots{namedLot(QStringLiteral("Otro"), QStringLiteral("Z")), other};
    const Lot beingNamed = namedLot(QString(), manzana, candidateType);
    QCOMPARE(findLotNameConflictIndex(lots, beingNamed, -1, candidate, manzana,
                                      ProjectOperationMode::Perimetrico),
             expected);
}

void TstLotNames::reservedTokens_data()
{
    QTest::addColumn<ProjectOperationMode>("mode");
    QTest::addColumn<int>("role");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("subdivisionSubLotKeepsUcFree")
        << ProjectOperationMode::Subdivision << 0 << QStringList{"fundo a", "12", "sub"};
    QTest::newRow("subdivisionMatrixReservesUc")
        << ProjectOperationMode::Subdivision << 1 << QStringList{"fundo a", "uc-9", "12", "sub"};
    QTest::newRow("perimetricReservesUc")
        << ProjectOperationMode::Perimetrico << 0 << QStringList{"fundo a", "uc-9", "12", "sub"};
}

void TstLotNames::reservedTokens()
{
    QFETCH(ProjectOperationMode, mode);
    QFETCH(int, role);
    QFETCH(QStringList, expected);
    Lot lot = namedLot(QStringLiteral("Fundo A"), QString(), QStringLiteral("Rural"));
    lot.subdivision_role = role;
    lot.report_data.uc = QStringLiteral(" UC-9 ");
    lot.report_data.lote = QStringLiteral("12");
    lot.report_data.nombre = QStringLiteral("FUNDO A");
    lot.report_data.sublote = QStringLiteral("Sub");
    QCOMPARE(lotNameTokensForGlobalUniqueness(lot, 0, mode), expected);

    const QList<Lot> lots{lot};
    const int clash =
        findLotNameConflictIndex(lots, Lot(), -1, QStringLiteral("uc-9"), QString(), mode);
    QCOMPARE(clash, expected.contains(QStringLiteral("uc-9")) ? 0 : -1);
}

void TstLotNames::selfNeverClashesWhenIndexGiven()
{
    const QList<Lot> lots{namedLot(QStringLiteral("A-1"), QString()),
                          namedLot(QStringLiteral("B-1"), QString())};
    QCOMPARE(findLotNameConflictIndex(lots, lots.at(0), 0, QStringLiteral("A-1"), QString(),
                                      ProjectOperationMode::Lotizacion),
             -1);
    QCOMPARE(findLotNameConflictIndex(lots, lots.at(0), -1, QStringLiteral("A-1"), QString(),
                                      ProjectOperationMode::Lotizacion),
             0);
}

QTEST_APPLESS_MAIN(TstLotNames)
#include "tst_lotnames.moc"
