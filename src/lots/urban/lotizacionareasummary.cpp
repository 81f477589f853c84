#include "lots/urban/lotizacionareasummary.h"

#include "lots/urban/lotizacionaportes.h"
#include "model/lotizacion/lotizacionring.h"
#include "model/project/lotizacionsession.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

const QColor kHousingColor(143, 163, 184);
const QColor kGreenColor(165, 214, 167);
const QColor kRemnantColor(239, 154, 154);
const QColor kRoadColor(200, 204, 201);
const QColor kEdgeColor(215, 204, 200);

QColor paletteColor(qsizetype i)
{
    static const QColor palette[] = {QColor(127, 168, 201), QColor(179, 157, 181),
                                     QColor(159, 184, 184), QColor(168, 181, 160),
                                     QColor(184, 169, 154)};
    return palette[i % 5];
}

// The row of `label` (case-insensitive) in `rows`, appended with `kind` when missing.
LotizacionAreaRow& rowFor(QList<LotizacionAreaRow>& rows, const QString& label,
                          LotizacionAreaRow::Kind kind)
{
    for (LotizacionAreaRow& r : rows) {
        if (r.label.compare(label, Qt::CaseInsensitive) == 0)
            return r;
    }
    LotizacionAreaRow row;
    row.kind = kind;
    row.label = label;
    rows.append(row);
    return rows.last();
}

} // namespace

LotizacionClaseLote lotizacionClaseDeLote(const LotizacionLotPreview& lot)
{
    if (!lot.aporteId.isEmpty())
        return LotizacionClaseLote::Aporte;
    const QString u = lot.uso.trimmed();
    if (u.isEmpty())
        return LotizacionClaseLote::Vivienda;
    const QString l = u.toLower();
    if (l == QStringLiteral("área verde"))
        return LotizacionClaseLote::AreaVerde;
    if (lot.name.startsWith(QLatin1String("AV-")) && u == lotizacionGreenAreaUso())
        return LotizacionClaseLote::AreaVerde;
    if (lotizacionAporteTipoDeUso(u))
        return LotizacionClaseLote::Aporte;
    if (l.startsWith(QLatin1String("remanente")))
        return LotizacionClaseLote::Remanente;
    if (l.startsWith(QLatin1String("residencial")))
        return LotizacionClaseLote::Vivienda;
    if (l.startsWith(QLatin1String("vivienda")) || l.startsWith(QLatin1String("comerci")) ||
        l.startsWith(QLatin1String("industri")))
        return LotizacionClaseLote::UsoUrbano;
    return LotizacionClaseLote::Otro;
}

int lotizacionAporteDeUso(const QString& uso, const QList<LotizacionAporte>& aportes)
{
    LotizacionAporteTipo tipo = LotizacionAporteTipo::Otro;
    if (!lotizacionAporteTipoDeUso(uso, &tipo) || aportes.isEmpty())
        return -1;
    const QString text = uso.trimmed();
    for (qsizetype i = 0; i < aportes.size(); ++i) {
        if (aportes.at(i).uso().compare(text, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    if (int(tipo) >= 0 && int(tipo) <= 3) {
        for (qsizetype i = 0; i < aportes.size(); ++i) {
            if (aportes.at(i).tipo == tipo)
                return int(i);
        }
    }
    return -1;
}

LotizacionAreaSummary lotizacionAreaSummary(const LotizacionSession& session)
{
    static const QRegularExpression aportePrefix(QStringLiteral("^\\s*aporte\\s*:\\s*"),
                                                 QRegularExpression::CaseInsensitiveOption);
    const QList<LotizacionAporte>& aportes = session.autoLayout.aportes;
    LotizacionAreaSummary s;
    s.areaBruta = std::abs(lotizacionPolygonArea(session.baseRing));
    s.areaPorAporte = QList<double>(aportes.size(), 0.0);
    s.lotesPorAporte = QList<int>(aportes.size(), 0);

    LotizacionAreaRow housing;
    housing.kind = LotizacionAreaRow::Housing;
    housing.label = QStringLiteral("Lotes de vivienda");
    housing.color = kHousingColor;
    QList<LotizacionAreaRow> namedUses;
    QList<LotizacionAreaRow> otherUses;
    QList<LotizacionAreaRow> perAporte(aportes.size());
    QList<LotizacionAreaRow> unmatchedAportes;
    double greenArea = 0.0;
    int greenCount = 0;
    double remnantArea = 0.0;

    for (const LotizacionLotPreview& lot : session.lots) {
        const QString u = lot.uso.trimmed();
        const double a = lot.area;
        switch (lotizacionClaseDeLote(lot)) {
        case LotizacionClaseLote::Vivienda:
            housing.area += a;
            ++housing.count;
            break;
        case LotizacionClaseLote::UsoUrbano: {
            LotizacionAreaRow& r = rowFor(namedUses, u, LotizacionAreaRow::NamedUse);
            r.area += a;
            ++r.count;
            break;
        }
        case LotizacionClaseLote::AreaVerde:
            greenArea += a;
            ++greenCount;
            break;
        case LotizacionClaseLote::Remanente:
            remnantArea += a;
            break;
        case LotizacionClaseLote::Otro: {
            LotizacionAreaRow& r = rowFor(otherUses, u, LotizacionAreaRow::OtherUse);
            r.area += a;
            ++r.count;
            break;
        }
        case LotizacionClaseLote::Aporte: {
            int index = -1;
            if (!lot.aporteId.isEmpty()) {
                for (qsizetype i = 0; i < aportes.size(); ++i) {
                    if (aportes.at(i).id == lot.aporteId) {
                        index = int(i);
                        break;
                    }
                }
            } else {
                index = lotizacionAporteDeUso(u, aportes);
            }
            LotizacionAreaRow* row = nullptr;
            if (index >= 0) {
                row = &perAporte[index];
            } else {
                QString label = u;
                label.remove(aportePrefix);
                if (label.isEmpty())
                    label = QStringLiteral("Aporte");
                row = &rowFor(unmatchedAportes, label, LotizacionAreaRow::Aporte);
                row->color = lotizacionAporteColorPorUso(u, aportes);
            }
            row->area += a;
            ++row->count;
            if (lot.aporteId.isEmpty()) {
                row->areaPorUso += a;
                ++row->lotesPorUso;
                s.areaAportesPorUso += a;
                if (index >= 0) {
                    s.areaPorAporte[index] += a;
                    ++s.lotesPorAporte[index];
                }
            }
            s.areaAportes += a;
            ++s.lotesAportes;
            break;
        }
        }
    }
    for (const LotizacionLotPreview& r : session.remainders)
        remnantArea += r.area;

    s.areaVivienda = housing.area;
    s.lotesVivienda = housing.count;
    s.rows.append(housing);
    for (qsizetype j = 0; j < namedUses.size(); ++j) {
        namedUses[j].color = paletteColor(j);
        s.areaVivienda += namedUses.at(j).area;
        s.lotesVivienda += namedUses.at(j).count;
        s.rows.append(namedUses.at(j));
    }
    for (qsizetype i = 0; i < aportes.size(); ++i) {
        LotizacionAreaRow row = perAporte.at(i);
        if (row.count < 1)
            continue;
        const LotizacionAporte& ap = aportes.at(i);
        row.kind = LotizacionAreaRow::Aporte;
        row.aporteIndex = int(i);
        const QString name = ap.nombre.trimmed();
        row.label = name.isEmpty() ? lotizacionAporteTipoNombre(ap.tipo) : name;
        row.color = ap.color.isValid() ? ap.color : lotizacionAporteColorPredeterminado(ap.tipo);
        s.rows.append(row);
    }
    s.rows.append(unmatchedAportes);
    for (qsizetype k = 0; k < otherUses.size(); ++k) {
        otherUses[k].color = paletteColor(namedUses.size() + k);
        s.rows.append(otherUses.at(k));
    }
    if (greenArea > 0.0) {
        LotizacionAreaRow row;
        row.kind = LotizacionAreaRow::GreenAreas;
        row.label = QStringLiteral("Áreas verdes");
        row.area = greenArea;
        row.count = greenCount;
        row.color = kGreenColor;
        s.rows.append(row);
    }
    if (remnantArea > 0.0) {
        LotizacionAreaRow row;
        row.kind = LotizacionAreaRow::Remnants;
        row.label = QStringLiteral("Remanentes");
        row.area = remnantArea;
        row.color = kRemnantColor;
        s.rows.append(row);
    }
    double blocksArea = 0.0;
    for (const LotizacionBlock& b : session.blocks)
        blocksArea += b.area;
    LotizacionAreaRow roads;
    roads.kind = LotizacionAreaRow::Roads;
    roads.label = QStringLiteral("Vías");
    roads.color = kRoadColor;
    roads.area = std::max(s.areaBruta - blocksArea, 0.0);
    s.rows.append(roads);
    const qsizetype roadsIndex = s.rows.size() - 1;

    double rowsArea = 0.0;
    for (const LotizacionAreaRow& r : s.rows)
        rowsArea += r.area;
    const double rest = s.areaBruta - rowsArea;
    if (rest >= std::max(0.0005 * s.areaBruta, 1.0)) {
        LotizacionAreaRow edges;
        edges.kind = LotizacionAreaRow::OtherAreas;
        edges.label = QStringLiteral("Otras áreas (bordes)");
        edges.color = kEdgeColor;
        edges.area = rest;
        s.rows.append(edges);
    } else {
        const double v = s.rows.at(roadsIndex).area + rest;
        s.exceso = std::max(-v, 0.0);
        s.rows[roadsIndex].area = std::max(v, 0.0);
    }
    LotizacionAreaRow gross;
    gross.kind = LotizacionAreaRow::GrossArea;
    gross.label = QStringLiteral("Área bruta");
    gross.area = s.areaBruta;
    s.rows.append(gross);
    return s;
}

} // namespace Corva
