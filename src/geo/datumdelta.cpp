#include "geo/datumdelta.h"

#include "geo/datumtokens.h"

#include <QCoreApplication>

#include <cmath>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("DatumDelta", text);
}

} // namespace

QString DatumDelta::sourceId() const
{
    switch (source) {
    case DatumDeltaSource::Stored:
        return QStringLiteral("stored");
    case DatumDeltaSource::Manual:
        return QStringLiteral("manual");
    case DatumDeltaSource::Helmert:
        return QStringLiteral("helmert");
    case DatumDeltaSource::None:
        break;
    }
    return QStringLiteral("none");
}

QString DatumDelta::sourceDescription() const
{
    switch (source) {
    case DatumDeltaSource::Helmert:
        return tr("Helmert 3 parámetros en el centroide global del proyecto");
    case DatumDeltaSource::Manual:
        return tr("Pivote manual: %1 · %2").arg(pivot_lot, pivot_vertex);
    case DatumDeltaSource::Stored:
        return tr("Inversa exacta de la conversión aplicada al proyecto");
    case DatumDeltaSource::None:
        break;
    }
    return reason.isEmpty() ? tr("Sin datum alterno") : reason;
}

QJsonObject DatumDelta::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("available"), available);
    if (!reason.isEmpty())
        o.insert(QStringLiteral("reason"), reason);
    o.insert(QStringLiteral("delta_e"), delta_e);
    o.insert(QStringLiteral("delta_n"), delta_n);
    o.insert(QStringLiteral("from_datum"), from_datum);
    o.insert(QStringLiteral("to_datum"), to_datum);
    o.insert(QStringLiteral("from_label"), from_label);
    o.insert(QStringLiteral("to_label"), to_label);
    o.insert(QStringLiteral("source"), sourceId());
    o.insert(QStringLiteral("pivot_e"), pivot_e);
    o.insert(QStringLiteral("pivot_n"), pivot_n);
    if (!pivot_lot.isEmpty())
        o.insert(QStringLiteral("pivot_lot"), pivot_lot);
    if (!pivot_vertex.isEmpty())
        o.insert(QStringLiteral("pivot_vertex"), pivot_vertex);
    return o;
}

DatumDelta DatumDelta::fromJson(const QJsonObject& json)
{
    DatumDelta d;
    d.available = json.value(QStringLiteral("available")).toBool(false);
    d.reason = json.value(QStringLiteral("reason")).toString();
    const QJsonValue de = json.value(QStringLiteral("delta_e"));
    const QJsonValue dn = json.value(QStringLiteral("delta_n"));
    d.delta_e = de.toDouble(0.0);
    d.delta_n = dn.toDouble(0.0);
    d.from_datum = normalizeDatumToken(json.value(QStringLiteral("from_datum")).toString());
    d.to_datum = normalizeDatumToken(json.value(QStringLiteral("to_datum")).toString());
    // A missing label, or one that is not text, is the display label of its token.
    const QJsonValue fromLabel = json.value(QStringLiteral("from_label"));
    const QJsonValue toLabel = json.value(QStringLiteral("to_label"));
    d.from_label =
        fromLabel.isString() ? fromLabel.toString() : datumDisplayLabelForToken(d.from_datum);
    d.to_label = toLabel.isString() ? toLabel.toString() : datumDisplayLabelForToken(d.to_datum);
    const QString src = json.value(QStringLiteral("source")).toString().trimmed().toLower();
    if (src == QLatin1String("stored"))
        d.source = DatumDeltaSource::Stored;
    else if (src == QLatin1String("manual"))
        d.source = DatumDeltaSource::Manual;
    else if (src == QLatin1String("helmert"))
        d.source = DatumDeltaSource::Helmert;
    d.pivot_e = json.value(QStringLiteral("pivot_e")).toDouble(0.0);
    d.pivot_n = json.value(QStringLiteral("pivot_n")).toDouble(0.0);
    d.pivot_lot = json.value(QStringLiteral("pivot_lot")).toString();
    d.pivot_vertex = json.value(QStringLiteral("pivot_vertex")).toString();

    if (d.available) {
        const bool complete = de.isDouble() && dn.isDouble() && std::isfinite(d.delta_e) &&
                              std::isfinite(d.delta_n) && !d.from_datum.isEmpty() &&
                              !d.to_datum.isEmpty() &&
                              alternativeDatumTokenFor(d.from_datum) == d.to_datum &&
                              d.source != DatumDeltaSource::None;
        if (!complete) {
            d.available = false;
            d.source = DatumDeltaSource::None;
            d.delta_e = 0.0;
            d.delta_n = 0.0;
            if (d.reason.trimmed().isEmpty())
                d.reason = tr("Datos de conversión de datum incompletos o inválidos");
        }
    } else {
        d.source = DatumDeltaSource::None;
    }
    return d;
}

} // namespace Corva
