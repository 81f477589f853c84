#include "cad/kit/callout/basegeometrycalloutedit.h"

#include "cad/kit/callout/basegeometrycalloutplan.h"
#include "cad/kit/leader/dxfleadergeometry.h"

#include <QCoreApplication>

#include <cmath>

namespace Corva::BaseGeometryCallout {

Node nodeAt(const LotCentralCallout::Plan& plan, const QPointF& point, double tolerance)
{
    if (plan.rows.isEmpty() || plan.frame.size() != 4 || plan.leader.isEmpty())
        return Node::None;
    const QList<QPointF> v = DxfLeader::vertices(plan.leader);
    if (v.size() < 2)
        return Node::None;
    auto inSquare = [&](const QPointF& q) {
        return std::abs(q.x() - point.x()) <= tolerance && std::abs(q.y() - point.y()) <= tolerance;
    };
    Node node = Node::None;
    double best = 0.0;
    if (inSquare(v[1])) {
        node = Node::Elbow;
        best = QLineF(v[1], point).length();
    }
    if (inSquare(v[0]) && (node == Node::None || QLineF(v[0], point).length() < best))
        node = Node::Target;
    return node;
}

Settings withNodeMovedTo(Settings settings, const QList<Vertex>& vertices, const QString& kind, Node node,
                         const QPointF& position, double radius)
{
    const QList<Vertex> r = ring(vertices, kind, radius);
    if (r.isEmpty() || !std::isfinite(position.x()) || !std::isfinite(position.y()) || !settings.leader)
        return settings;
    if (node == Node::Elbow) {
        const bool circle = std::isfinite(radius) && radius > 0.0 && !vertices.isEmpty()
                            && kind.trimmed().compare(QLatin1String("circle"), Qt::CaseInsensitive) == 0
                            && r.size() == 2;
        const QPointF anchor = circle ? QPointF((r[0].pos.x + r[1].pos.x) / 2.0, (r[0].pos.y + r[1].pos.y) / 2.0)
                                      : anchorPoint(r);
        settings.elbow = position - anchor;
    } else if (node == Node::Target) {
        const LotCentralCallout::SegmentParameter sp = LotCentralCallout::nearestSegmentParameter(r, position);
        if (sp.segment >= 0) {
            settings.segment = sp.segment;
            settings.segment_t = sp.t;
        }
    }
    return settings;
}

QStringList kindLabels()
{
    return {QCoreApplication::translate("BaseGeometryCallout", "Solo etiqueta"),
            QCoreApplication::translate("BaseGeometryCallout", "Etiqueta con recuadro"),
            QCoreApplication::translate("BaseGeometryCallout", "Con recuadro y flecha"),
            QCoreApplication::translate("BaseGeometryCallout", "Sin recuadro, con flecha")};
}

QStringList textLabels()
{
    return {QCoreApplication::translate("BaseGeometryCallout", "Nombre"),
            QCoreApplication::translate("BaseGeometryCallout", "Nombre de la capa")};
}

} // namespace Corva::BaseGeometryCallout
