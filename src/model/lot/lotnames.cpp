#include "model/lot/lotnames.h"

#include "model/lot/prediotype.h"

#include <QCoreApplication>

namespace Corva {

namespace {

QString nameKey(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

bool isRuralLot(const Lot& lot)
{
    return isRuralPredioType(lot.report_data.tipo_predio);
}

} // namespace

QString fallbackLotDisplayName(const Lot& lot, int index)
{
    const QString name = lot.display_name.trimmed();
    if (!name.isEmpty()) {
        return name;
    }
    if (index >= 0) {
        return QCoreApplication::translate("QObject", "Lote %1").arg(index + 1);
    }
    return QCoreApplication::translate("QObject", "Lote");
}

QStringList lotNameTokensForGlobalUniqueness(const Lot& lot, int index, Project::OperationMode mode)
{
    QStringList tokens;
    const auto add = [&tokens](const QString& text) {
        const QString key = nameKey(text);
        if (!key.isEmpty() && !tokens.contains(key)) {
            tokens.append(key);
        }
    };
    add(fallbackLotDisplayName(lot, index));
    if (mode != Project::OperationMode::Subdivision || lot.subdivision_role == 1) {
        add(lot.report_data.uc);
    }
    add(lot.report_data.lote);
    add(lot.report_data.nombre);
    add(lot.report_data.sublote);
    return tokens;
}

int findLotNameConflictIndex(const QList<Lot>& lots, const Lot& lot, int lotIndex,
                             const QString& name, const QString& manzana,
                             Project::OperationMode mode)
{
    const QString key = nameKey(name);
    if (key.isEmpty()) {
        return -1;
    }
    const bool rural = isRuralLot(lot);
    for (qsizetype j = 0; j < lots.size(); ++j) {
        if (j == lotIndex) {
            continue;
        }
        const Lot& other = lots.at(j);
        const int index = static_cast<int>(j);
        if (isRuralLot(other)) {
            if (lotNameTokensForGlobalUniqueness(other, index, mode).contains(key)) {
                return index;
            }
        } else if (key == nameKey(fallbackLotDisplayName(other, index)) &&
                   (rural || manzanaTokensEqual(manzana, other.report_data.manzana))) {
            return index;
        }
    }
    return -1;
}

} // namespace Corva
