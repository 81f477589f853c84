#pragma once

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

class QTextStream;

// The three primitives the import facade's small DXF writers (survey points, polylines) share:
// one group code line and one value line per group, lines ended by a line feed.
namespace Corva {

// The layer name as written: trimmed, "$0$" and the characters DXF or file systems refuse
// (< > / \ " : ; ? * | = , ` CR LF) turned into "_", runs of "_" collapsed, "0" when empty.
QString nativeDxfLayerName(const QString& layer);
// 0 / type, 8 / layer and, for a valid colour, 420 / red·65536 + green·256 + blue.
void writeNativeDxfEntityHeader(QTextStream& out, const QString& type, const QString& layer,
                                const QColor& color);
// Code line and value line; the value in the C locale, fixed notation, shortest form that
// reads back to the same double. Returns false, writing nothing, for a non-finite value.
bool writeNativeDxfPair(QTextStream& out, int code, double value);
// One SOLID per ring edge: corner 1 the centre, corner 2 ring point i, corners 3 and 4 ring
// point i + 1 (wrapping); nothing for fewer than three points.
void writeNativeDxfSolidFan(QTextStream& out, const QPointF& centre, const QList<QPointF>& ring,
                            const QString& layer, const QColor& color);

struct SurveyPoint;

// The value of the point's extra CSV column of exactly the given name, empty when it has none.
// The function keeps its own copy of the columns, so it may outlive the point.
std::function<QString(const QString&)> surveyPointColumnAccessor(const SurveyPoint& point);
// The label text of a point for a label type ("nombre", "descripcion", "ambos", "csv:<column>"
// or a composite of them), with the point's CSV columns available to the label.
QString surveyPointLabelText(const SurveyPoint& point, const QString& labelType);

} // namespace Corva
