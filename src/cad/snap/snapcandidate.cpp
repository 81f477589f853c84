#include "cad/snap/snapcandidate.h"

namespace Corva {

QString SnapCandidate::protocolName(int kind)
{
    switch (kind) {
    case Grid:
        return QStringLiteral("grid");
    case Vertex:
        return QStringLiteral("vertex");
    case Midpoint:
        return QStringLiteral("midpoint");
    case Segment:
        return QStringLiteral("segment");
    case Intersection:
        return QStringLiteral("intersection");
    case Perpendicular:
        return QStringLiteral("perpendicular");
    case Extension:
        return QStringLiteral("extension");
    case Topology:
        return QStringLiteral("topology");
    case PointCloud:
        return QStringLiteral("point_cloud");
    default:
        return QStringLiteral("none");
    }
}

} // namespace Corva
