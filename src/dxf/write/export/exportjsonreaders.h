#pragma once

#include "core/vertex.h"

#include <QColor>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPointF>
#include <QString>

// Small readers of the export payload that the export parsers and several DXF writers share.
// Lenient: a missing member or one of another JSON type takes its default; nothing fails.

// One vertex per array entry ("pos" [x, y, z], "bulge", "id", "pos_pre_conversion"), each with
// a fresh QA id. altPoints, when given, receives the "pos_alt" pairs only when every vertex has
// a finite numeric pair; else it stays empty.
QList<Corva::Vertex> parseVertices(const QJsonValue& value, QList<QPointF>* altPoints = nullptr);

// The text of a scalar: strings as they are; numbers exactly (integral values up to 2^53 as
// integers, others with the shortest digits that read back as the same double); booleans
// "true"/"false"; anything else the fallback.
QString jsonToString(const QJsonValue& value, const QString& fallback = {});

// Mean of the vertex positions (x, y); (0, 0) for none.
QPointF averagePoint(const QList<Corva::Vertex>& ring);

// A point inside the ring for its label, near its centre of area where that lies inside
// (a scan-line search otherwise).
QPointF safeInteriorPoint(const QList<Corva::Vertex>& ring);

// Inside or on the edge (1e-9) of the closed ring.
bool pointInPolygonInclusive(const QPointF& point, const QList<QPointF>& ring);

namespace Corva {
// The colour with its alpha from the fill's "a" and then "alpha" ("alpha" wins; numbers rounded
// half away from zero, or decimal integers in text; limited to 0..255; unreadable values keep
// the alpha); invalid colours come back unchanged.
QColor applySolidFillAlpha(const QColor& color, const QJsonObject& fill);
// The exact member, else the first (by name order) equal to key ignoring case, else null.
QJsonValue valueCaseInsensitive(const QJsonObject& object, const QString& key);
} // namespace Corva
