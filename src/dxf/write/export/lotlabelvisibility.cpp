#include "dxf/write/export/lotlabelvisibility.h"

#include "cad/kit/callout/basegeometrycalloutplan.h"

#include "cad/text/lotlabeltextmetrics.h"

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
    const QPointF a(start.pos.x, start.pos.y), b(end.pos.x, end.pos.y);
    const QPointF mid = (a + b) / 2.0;
    const double bulge = start.bulge;
    const double dx = b.x() - a.x(), dy = b.y() - a.y();
    const double chord = std::hypot(dx, dy);
    if (std::abs(bulge) < 1e-10 || chord < 1e-10 || std::abs(std::sin(2 * std::atan(bulge))) < 1e-15) {
        *isArc = false;
        return mid;
    }
    const double theta = 4 * std::atan(bulge);
    const double r = chord / (2 * std::sin(theta / 2));
    const double d = std::sqrt(std::abs(r * r - chord * chord / 4));
    const double s = bulge > 0 ? (std::abs(bulge) <= 1 ? 1.0 : -1.0) : (std::abs(bulge) <= 1 ? -1.0 : 1.0);
    const double nx = chord > 1e-12 ? -dy / chord : 0.0, ny = chord > 1e-12 ? dx / chord : 0.0;
    const QPointF centre(mid.x() + s * d * nx, mid.y() + s * d * ny);
    const double alpha = std::atan2(a.y() - centre.y(), a.x() - centre.x());
    *isArc = true;
    return {centre.x() + std::abs(r) * std::cos(alpha + theta / 2), centre.y() + std::abs(r) * std::sin(alpha + theta / 2)};
}

QString formatLayoutAreaValue(double squareMetres, const Corva::FormatConfig& format)
{
    // Settings typed by hand (" Mixto ", "HA ") count as their plain words.
    Corva::FormatConfig settled = format;
    settled.area_units_mode = format.area_units_mode.trimmed().toLower();
    settled.formato_hectarea = format.formato_hectarea.trimmed().toLower();
    return Corva::BaseGeometryCallout::formatArea(squareMetres, settled);
}
