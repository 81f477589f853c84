#pragma once

#include <QJsonObject>
#include <QtGlobal>

namespace Corva {

// How exported plans and reports are named; stored as words in the global settings.
enum class ExportNamePattern : qint32 {
    CodeTypeLot = 0, // "code_type_lot": plan code, document type and lot name
    CodeLot = 1,     // "code_lot"
    TypeLot = 2,     // "type_lot"
    LotOnly = 3,     // "lot_only"
};

struct ExportNamingConfig
{
    ExportNamePattern plans = ExportNamePattern::CodeTypeLot;
    ExportNamePattern memories = ExportNamePattern::CodeTypeLot;

    QJsonObject toJson() const;
    // Unknown words (compared case-sensitively) and missing keys read as code_type_lot.
    static ExportNamingConfig fromJson(const QJsonObject& json);

    friend bool operator==(const ExportNamingConfig&, const ExportNamingConfig&) = default;
};

} // namespace Corva
