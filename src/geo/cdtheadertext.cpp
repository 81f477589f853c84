#include "geo/cdtheadertext.h"

#include "geo/geodeticmeasure.h"

#include <QCoreApplication>

namespace Corva {

namespace {

QString tr(const char* text)
{
    return QCoreApplication::translate("CdtHeaderText", text);
}

} // namespace

QString cdtFixedText(double value, int decimals)
{
    const int d = decimals < 0 ? 0 : decimals;
    return QString::number(GeodeticMeasure::roundToDecimals(value, d), 'f', d);
}

QString cdtSystemDatumText(const QString& mainDatumLabel, const QString& alternativeDatumLabel,
                           CdtDatumMode mode)
{
    QString main = mainDatumLabel.trimmed();
    if (main.isEmpty())
        main = QStringLiteral("WGS 84");
    const QString alt = alternativeDatumLabel.trimmed();
    switch (mode) {
    case CdtDatumMode::Alternativo:
        return alt.isEmpty() ? main : alt;
    case CdtDatumMode::Ambos:
        return alt.isEmpty() ? main : QStringLiteral("%1 / %2").arg(main, alt);
    case CdtDatumMode::Principal:
        break;
    }
    return main;
}

QString cdtSystemHeaderLine(bool localSystem, const QString& zoneText, const QString& datumText)
{
    QString zone = zoneText.trimmed();
    if (zone.isEmpty())
        zone = QStringLiteral("18 S");
    QString datum = datumText.trimmed();
    if (datum.isEmpty())
        datum = QStringLiteral("WGS 84");
    return localSystem ? QStringLiteral("SISTEMA LOCAL - REF. UTM %1 - DATUM %2").arg(zone, datum)
                       : QStringLiteral("UTM ZONA %1 - DATUM %2").arg(zone, datum);
}

QString cdtDualFootnoteText(const DatumDelta& delta, int decimals)
{
    if (!delta.available)
        return QString();
    const QString shift =
        QStringLiteral("ΔE %1 m, ΔN %2 m")
            .arg(cdtFixedText(delta.delta_e, decimals), cdtFixedText(delta.delta_n, decimals));
    switch (delta.source) {
    case DatumDeltaSource::Stored:
        return tr("Coordenadas %1: inversa de la conversión aplicada al proyecto (%2)")
            .arg(delta.to_label, shift);
    case DatumDeltaSource::Manual:
        return tr("Coordenadas %1 por traslación desde el vértice %2 (%3): %4")
            .arg(delta.to_label, delta.pivot_vertex, delta.pivot_lot, shift);
    case DatumDeltaSource::Helmert:
        return tr("Coordenadas %1 por traslación de 3 parámetros (EPSG Perú) en el centroide del "
                  "proyecto: %2")
            .arg(delta.to_label, shift);
    case DatumDeltaSource::None:
        break;
    }
    return QString();
}

} // namespace Corva
