#include "app/exportnamingconfig.h"

#include <QString>

namespace Corva {

namespace {

QString patternWord(ExportNamePattern pattern)
{
    switch (pattern) {
    case ExportNamePattern::CodeLot:
        return QStringLiteral("code_lot");
    case ExportNamePattern::TypeLot:
        return QStringLiteral("type_lot");
    case ExportNamePattern::LotOnly:
        return QStringLiteral("lot_only");
    case ExportNamePattern::CodeTypeLot:
        break;
    }
    return QStringLiteral("code_type_lot");
}

ExportNamePattern patternFromValue(const QJsonValue& value)
{
    const QString word = value.toString();
    if (word == QLatin1String("code_lot")) {
        return ExportNamePattern::CodeLot;
    }
    if (word == QLatin1String("type_lot")) {
        return ExportNamePattern::TypeLot;
    }
    if (word == QLatin1String("lot_only")) {
        return ExportNamePattern::LotOnly;
    }
    return ExportNamePattern::CodeTypeLot;
}

} // namespace

QJsonObject ExportNamingConfig::toJson() const
{
    QJsonObject json;
    json.insert(QStringLiteral("plans"), patternWord(plans));
    json.insert(QStringLiteral("memories"), patternWord(memories));
    return json;
}

ExportNamingConfig ExportNamingConfig::fromJson(const QJsonObject& json)
{
    ExportNamingConfig config;
    config.plans = patternFromValue(json.value(QStringLiteral("plans")));
    config.memories = patternFromValue(json.value(QStringLiteral("memories")));
    return config;
}

} // namespace Corva
