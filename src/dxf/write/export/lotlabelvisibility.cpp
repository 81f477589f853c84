#include "dxf/write/export/lotlabelvisibility.h"

#include "cad/kit/callout/basegeometrycalloutplan.h"

#include "cad/text/lotlabeltextmetrics.h"
#include "core/sidegeometry.h"

#include <QJsonArray>

#include <cmath>

namespace Corva {

LotLabelVisibility::LotLabelVisibility(const QJsonObject& options)
{
    const QJsonObject byLayer = options.value(QLatin1StringView("hidden_lot_labels_by_layer")).toObject();
    for (auto it = byLayer.begin(); it != byLayer.end(); ++it) {
        QSet<QString> kinds;
        for (const QJsonValue& k : it.value().toArray())
            kinds.insert(k.toString());
        if (!kinds.isEmpty())
            m_hiddenByLayer.insert(it.key().trimmed(), kinds);
    }
    for (const QJsonValue& u : options.value(QLatin1StringView("labels_skipped_lot_uuids")).toArray()) {
        const QString uuid = u.toString();
        if (!uuid.isEmpty())
            m_skipped.insert(uuid);
    }
}

bool LotLabelVisibility::visible(const QString& layer, const char* kind) const
{
    const auto it = m_hiddenByLayer.constFind(layer.trimmed());
    if (it == m_hiddenByLayer.constEnd())
        return true;
    return !it.value().contains(QString::fromLatin1(kind ? kind : ""));
}

} // namespace Corva

double vertexLabelVisualHalfExtentModel(const QPointF& direction, const QString& text, double height)
{
    if (!(height > 1e-9) || text.trimmed().isEmpty())
        return 0.0;
    const double h = 1.2 * height;
    const double w = std::max(h, 0.65 * height * double(text.size()) * Corva::lotLabelWidthRatio(text));
    return (std::abs(direction.x()) * w + std::abs(direction.y()) * h) * 0.5;
}

QPointF midpointForViewportSegment(const Corva::Vertex& start, const Corva::Vertex& end, bool* isArc)
{
    const QPointF mid = (QPointF(start.pos.x, start.pos.y) + QPointF(end.pos.x, end.pos.y)) / 2.0;
    const Corva::SideArc arc = Corva::sideArc(start.pos, start.bulge, end.pos);
    if (!arc.curved) {
        *isArc = false;
        return mid;
    }
    *isArc = true;
    const double half = arc.startAngle + arc.sweep / 2;
    return {arc.centreX + arc.radius * std::cos(half), arc.centreY + arc.radius * std::sin(half)};
}

QString formatLayoutAreaValue(double squareMetres, const Corva::FormatConfig& format)
{
    // Settings typed by hand (" Mixto ", "HA ") count as their plain words.
    Corva::FormatConfig settled = format;
    settled.area_units_mode = format.area_units_mode.trimmed().toLower();
    settled.formato_hectarea = format.formato_hectarea.trimmed().toLower();
    return Corva::BaseGeometryCallout::formatArea(squareMetres, settled);
}
