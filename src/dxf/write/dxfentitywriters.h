#pragma once

#include "core/vertex.h"
#include "model/lot/vertexcirclefill.h"

#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QPointF>
#include <QString>

class QTextStream;

// One geometric primitive -> one DXF entity, after the entity header of the writer state.
// Colour: ACI, negative for none; lineweight in hundredths of a millimetre, negative for
// none; linetype empty or "ByLayer" for none. The writers never fail: degenerate sizes are
// clamped, too short polylines are skipped, and an entity with a coordinate or size that is
// not finite is skipped and counted in the writer state (the export reports it).


void writeDxfLineEntity(QTextStream& s, double x1, double y1, double x2, double y2,
                        const QString& layer, int color, int lineweight = -1,
                        const QString& linetype = {}, double scale = 1.0);
void writeDxfCircleEntity(QTextStream& s, double cx, double cy, double radius,
                          const QString& layer, int color, int lineweight = -1,
                          const QString& linetype = {}, double scale = 1.0,
                          const QColor& trueColor = {});
void writeDxfArcEntity(QTextStream& s, double cx, double cy, double radius, double startDeg,
                       double endDeg, const QString& layer, int color, int lineweight = -1,
                       const QString& linetype = {}, double scale = 1.0);
void writeDxfEllipseEntity(QTextStream& s, double cx, double cy, double majorX, double majorY,
                           double ratio, const QString& layer, int color, int lineweight,
                           const QString& linetype, double scale, double startParam,
                           double endParam);
void writeDxfSplineEntity(QTextStream& s, const QList<Corva::Vertex>& chain,
                          const QString& layer, int color, int lineweight = -1,
                          const QString& linetype = {}, double scale = 1.0);
void writeDxfPointEntity(QTextStream& s, double x, double y, const QString& layer, int color);
// Unless keepText: line breaks and tabs become blanks, the text is trimmed and cut at 240
// units (never inside a surrogate pair). The decoration codes of the writer state prefix it.
void writeDxfTextEntity(QTextStream& s, double x, double y, double height, const QString& text,
                        const QString& layer, double rotationDeg = 0.0, int hJust = 0,
                        int vJust = 0, int color = -1, double widthFactor = 1.0,
                        bool keepText = false, double obliqueDeg = 0.0);
void writeDxfCadPolylineEntityColored(QTextStream& s, const QList<QPointF>& points,
                                      const QString& layer, bool closed, int color,
                                      int lineweight = -1, const QString& linetype = {},
                                      double scale = 1.0);
void writeDxfCadPolylineEntityColored(QTextStream& s, const QList<Corva::Vertex>& chain,
                                      const QString& layer, bool closed, int color,
                                      int lineweight = -1, const QString& linetype = {},
                                      double scale = 1.0);
// A HATCH on the polygon: with a non-empty hatch object, its body is the object's own paths and
// pattern through the shared hatch emitter (the polygon only gates the write); without one, a
// solid fill of the polygon. With subclass markers off: SOLID triangles covering the polygon.
void writeDxfHatchPolygonEntity(QTextStream& s, const QList<QPointF>& polygon,
                                const QString& layer, int color,
                                const QJsonObject& hatch = {});
// The polygon as SOLID triangles (ear clipping, so a concave outline is never painted outside
// its edges); fewer than 3 points write nothing.
void writeDxfSolidPolygonEntity(QTextStream& s, const QList<QPointF>& polygon,
                                const QString& layer, int color);
void writeDxfVertexCircleFill(QTextStream& s, double cx, double cy, double radius,
                              const Corva::VertexCircleFill& fill, const QString& layer,
                              int color, const QColor& trueColor = {});

namespace Corva {
// TEXT control codes of a decoration: "%%u", "%%o", "%%k" in this order.
QString cadTextTextCodes(bool underline, bool overline, bool strikeThrough);
// Text cut to at most maxUnits UTF-16 units, never between the two halves of a surrogate pair.
QString cutTextKeepingSurrogates(const QString& text, qsizetype maxUnits);
} // namespace Corva
