#include "model/entities/cadlinetype.h"

#include <optional>

namespace Corva {

namespace {

// The ISO dash types by name, with or without the underscore; `lower` is already lower case.
std::optional<CadLinetype> isoLinetype(const QString& lower)
{
    if (lower == u"acadiso02w100" || lower == u"acad_iso02w100")
        return CadLinetype::AcadIso02W100;
    if (lower == u"acadiso03w100" || lower == u"acad_iso03w100")
        return CadLinetype::AcadIso03W100;
    if (lower == u"acadiso04w100" || lower == u"acad_iso04w100")
        return CadLinetype::AcadIso04W100;
    if (lower == u"acadiso07w100" || lower == u"acad_iso07w100")
        return CadLinetype::AcadIso07W100;
    return std::nullopt;
}

} // namespace

QString cadLinetypeToString(CadLinetype type)
{
    switch (type) {
    case CadLinetype::AcadIso02W100:
        return QStringLiteral("ACAD_ISO02W100");
    case CadLinetype::AcadIso04W100:
        return QStringLiteral("ACAD_ISO04W100");
    case CadLinetype::Center:
        return QStringLiteral("CENTER");
    case CadLinetype::Hidden:
        return QStringLiteral("HIDDEN");
    case CadLinetype::AcadIso03W100:
        return QStringLiteral("ACAD_ISO03W100");
    case CadLinetype::AcadIso07W100:
        return QStringLiteral("ACAD_ISO07W100");
    case CadLinetype::Dashed:
        return QStringLiteral("DASHED");
    case CadLinetype::Continuous:
        break;
    }
    return QStringLiteral("Continuous");
}

QString cadLinetypeDisplayName(CadLinetype type)
{
    return cadLinetypeToString(type);
}

QStringList cadLinetypeDisplayNames()
{
    QStringList names;
    names.reserve(8);
    for (int v = 0; v <= 7; ++v)
        names.append(cadLinetypeToString(static_cast<CadLinetype>(v)));
    return names;
}

CadLinetype cadLinetypeFromString(const QString& text)
{
    const QString s = text.trimmed();
    const QString l = s.toLower();
    if (l.isEmpty() || l == u"bylayer" || l == u"byblock" || l == u"continua" || l == u"continuous")
        return CadLinetype::Continuous;
    if (const std::optional<CadLinetype> iso = isoLinetype(l))
        return *iso;
    if (s == u"Dashed")
        return CadLinetype::AcadIso02W100;
    if (l == u"dashed" || l == u"discontinua")
        return CadLinetype::Dashed;
    if (l == u"center" || l == u"centro")
        return CadLinetype::Center;
    if (l == u"hidden" || l == u"oculta")
        return CadLinetype::Hidden;
    if (l == u"dot" || l == u"punto")
        return CadLinetype::AcadIso07W100;
    if (l == u"dashdot" || l == u"raya-punto")
        return CadLinetype::AcadIso04W100;
    if (l == u"phantom" || l == u"fantasma" || l == u"raya espacio")
        return CadLinetype::AcadIso03W100;
    return CadLinetype::Hidden;
}

CadLinetype cadLinetypeFromDxfName(const QString& name)
{
    const QString l = name.trimmed().toLower();
    if (l == u"center")
        return CadLinetype::Center;
    if (l == u"dashed")
        return CadLinetype::Dashed;
    if (l == u"hidden")
        return CadLinetype::Hidden;
    if (const std::optional<CadLinetype> iso = isoLinetype(l))
        return *iso;
    return CadLinetype::Continuous;
}

QList<double> cadLinetypeDashPattern(CadLinetype type)
{
    // Continuous and any value outside the enumeration fall through to the empty pattern.
    switch (type) {
    case CadLinetype::AcadIso02W100:
        return {12.0, 3.0};
    case CadLinetype::AcadIso04W100:
        return {24.0, 3.0, 0.0, 3.0};
    case CadLinetype::Center:
        return {31.75, 6.35, 6.35, 6.35};
    case CadLinetype::Hidden:
        return {6.35, 3.175};
    case CadLinetype::AcadIso03W100:
        return {12.0, 18.0};
    case CadLinetype::AcadIso07W100:
        return {0.0, 3.0};
    case CadLinetype::Dashed:
        return {12.7, 6.35};
    case CadLinetype::Continuous:
        break;
    }
    return {};
}

QList<double> cadLinetypeRenderDashPattern(CadLinetype type)
{
    return cadLinetypeDashPattern(type);
}

QList<double> standardDxfLineweightsMm()
{
    QList<double> mm;
    mm.reserve(qsizetype(kStandardDxfLineweights.size()));
    for (int hundredths : kStandardDxfLineweights)
        mm.append(hundredths / 100.0); // the nearest double, as the decimal literal would be
    return mm;
}

} // namespace Corva
