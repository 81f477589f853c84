#include "dxf/write/dxfentitywriters.h"

#include "dxf/write/dxfgeometry.h"
#include "dxf/write/dxfhatchemission.h"
#include "dxf/write/dxflayername.h"
#include "dxf/write/dxfpairs.h"
#include "dxf/write/dxfwriterstate.h"

#include <QTextStream>

#include <cmath>
#include <initializer_list>

namespace {

using Corva::dxfWriterState;

// A non-finite coordinate or size would corrupt the file for most readers: such an entity is
// skipped and counted, so the export can tell the user.
bool finiteOrSkip(std::initializer_list<double> values)
{
    for (double v : values) {
        if (!std::isfinite(v)) {
            ++dxfWriterState().skippedNonFiniteEntities;
            return false;
        }
    }
    return true;
}

bool finitePoints(const QList<QPointF>& points)
{
    for (const QPointF& p : points) {
        if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
            ++dxfWriterState().skippedNonFiniteEntities;
            return false;
        }
    }
    return true;
}

bool finiteChain(const QList<Corva::Vertex>& chain, bool withZ)
{
    for (const Corva::Vertex& v : chain) {
        if (!std::isfinite(v.pos.x) || !std::isfinite(v.pos.y) || !std::isfinite(v.bulge)
            || (withZ && !std::isfinite(v.pos.z))) {
            ++dxfWriterState().skippedNonFiniteEntities;
            return false;
        }
    }
    return true;
}

void writeXyz(QTextStream& s, int code, double x, double y, double z = 0.0)
{
    writeDxfPair(s, code, x);
    writeDxfPair(s, code + 10, y);
    writeDxfPair(s, code + 20, z);
}

bool markers() { return dxfWriterState().subclassMarkers; }

double near(const QPointF& a, const QPointF& b) { return std::hypot(a.x() - b.x(), a.y() - b.y()); }

} // namespace

namespace Corva {

QString cadTextTextCodes(bool underline, bool overline, bool strikeThrough)
{
    QString codes;
    if (underline)
        codes += QLatin1StringView("%%u");
    if (overline)
        codes += QLatin1StringView("%%o");
    if (strikeThrough)
        codes += QLatin1StringView("%%k");
    return codes;
}

QString cutTextKeepingSurrogates(const QString& text, qsizetype maxUnits)
{
    if (text.size() <= maxUnits)
        return text;
    qsizetype cut = maxUnits;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.left(cut);
}

} // namespace Corva

void writeDxfLineEntity(QTextStream& s, double x1, double y1, double x2, double y2,
                        const QString& layer, int color, int lineweight,
                        const QString& linetype, double scale)
{
    if (!finiteOrSkip({x1, y1, x2, y2}))
        return;
    writeDxfEntityHeader(s, QStringLiteral("LINE"), layer, color, {}, lineweight, linetype,
                         scale, {});
    if (markers())
        writeDxfPair(s, 100, "AcDbLine");
    writeXyz(s, 10, x1, y1);
    writeXyz(s, 11, x2, y2);
}

void writeDxfCircleEntity(QTextStream& s, double cx, double cy, double radius,
                          const QString& layer, int color, int lineweight,
                          const QString& linetype, double scale, const QColor& trueColor)
{
    if (!finiteOrSkip({cx, cy, radius}))
        return;
    const bool ownColor = trueColor.isValid() && !Corva::isPaperBlackColor(trueColor);
    writeDxfEntityHeader(s, QStringLiteral("CIRCLE"), layer, ownColor ? -1 : color, {},
                         lineweight, linetype, scale, ownColor ? trueColor : QColor());
    if (markers())
        writeDxfPair(s, 100, "AcDbCircle");
    writeXyz(s, 10, cx, cy);
    writeDxfPair(s, 40, std::max(radius, 1e-9));
}

void writeDxfArcEntity(QTextStream& s, double cx, double cy, double radius, double startDeg,
                       double endDeg, const QString& layer, int color, int lineweight,
                       const QString& linetype, double scale)
{
    if (!finiteOrSkip({cx, cy, radius, startDeg, endDeg}))
        return;
    // The model-space exporter once raised small radii to 0.05, which moved the ends of small
    // arcs; an arc keeps its true radius, and one without a positive radius is not written.
    if (dxfWriterState().modelSpaceVariant && !(radius > 0))
        return;
    writeDxfEntityHeader(s, QStringLiteral("ARC"), layer, color, {}, lineweight, linetype, scale,
                         {});
    if (markers())
        writeDxfPair(s, 100, "AcDbCircle");
    writeXyz(s, 10, cx, cy);
    writeDxfPair(s, 40, std::max(radius, 1e-9));
    if (markers())
        writeDxfPair(s, 100, "AcDbArc");
    writeDxfPair(s, 50, startDeg);
    writeDxfPair(s, 51, endDeg);
}

void writeDxfEllipseEntity(QTextStream& s, double cx, double cy, double majorX, double majorY,
                           double ratio, const QString& layer, int color, int lineweight,
                           const QString& linetype, double scale, double startParam,
                           double endParam)
{
    if (!finiteOrSkip({cx, cy, majorX, majorY, startParam, endParam}))
        return;
    if (!std::isfinite(ratio))
        ratio = 1.0;
    writeDxfEntityHeader(s, QStringLiteral("ELLIPSE"), layer, color, {}, lineweight, linetype,
                         scale, {});
    if (markers())
        writeDxfPair(s, 100, "AcDbEllipse");
    writeXyz(s, 10, cx, cy);
    writeXyz(s, 11, majorX, majorY);
    writeDxfPair(s, 40, std::max(std::min(ratio, 1.0), 1e-6));
    writeDxfPair(s, 41, startParam);
    writeDxfPair(s, 42, endParam);
}

void writeDxfSplineEntity(QTextStream& s, const QList<Corva::Vertex>& chain,
                          const QString& layer, int color, int lineweight,
                          const QString& linetype, double scale)
{
    if (chain.size() < 2 || !finiteChain(chain, true))
        return;
    QList<Corva::Vec3> fit;
    fit.reserve(chain.size());
    for (const Corva::Vertex& v : chain)
        fit.append(v.pos);
    const QList<Corva::Vec3> controls = Corva::cadSplineBezierControls(fit);
    const QList<double> knots = Corva::cadSplineBezierKnots(int(fit.size()) - 1);
    writeDxfEntityHeader(s, QStringLiteral("SPLINE"), layer, color, {}, lineweight, linetype,
                         scale, {});
    if (markers())
        writeDxfPair(s, 100, "AcDbSpline");
    writeDxfPair(s, 70, 8);
    writeDxfPair(s, 71, 3);
    writeDxfPair(s, 72, int(knots.size()));
    writeDxfPair(s, 73, int(controls.size()));
    writeDxfPair(s, 74, 0);
    for (double k : knots)
        writeDxfPair(s, 40, k);
    for (const Corva::Vec3& c : controls)
        writeXyz(s, 10, c.x, c.y, c.z);
}

void writeDxfPointEntity(QTextStream& s, double x, double y, const QString& layer, int color)
{
    if (!finiteOrSkip({x, y}))
        return;
    writeDxfEntityHeader(s, QStringLiteral("POINT"), layer, color, {}, -1, {}, 1.0, {});
    if (markers())
        writeDxfPair(s, 100, "AcDbPoint");
    writeXyz(s, 10, x, y);
}

void writeDxfTextEntity(QTextStream& s, double x, double y, double height, const QString& text,
                        const QString& layer, double rotationDeg, int hJust, int vJust,
                        int color, double widthFactor, bool keepText, double obliqueDeg)
{
    if (!finiteOrSkip({x, y, height}))
        return;
    const Corva::DxfWriterState& st = dxfWriterState();
    if (st.modelSpaceVariant) { // the model-space form: no width factor, slant or decoration
        keepText = false;
        widthFactor = 1.0;
        obliqueDeg = 0.0;
    }
    QString value = text;
    if (!keepText) {
        for (QChar& c : value) {
            if (c == u'\n' || c == u'\r' || c == u'\t')
                c = u' ';
        }
        value = Corva::cutTextKeepingSurrogates(value.trimmed(), 240);
    }
    // keepText keeps line breaks in the caller's value; the pair writer still turns every
    // control character into a blank, so they can never start a group pair of their own.
    if (!st.modelSpaceVariant)
        value.prepend(Corva::cadTextTextCodes(st.textDecoration.underline,
                                          st.textDecoration.overline,
                                          st.textDecoration.strikeThrough));
    writeDxfEntityHeader(s, QStringLiteral("TEXT"), layer, color, {}, -1, {}, 1.0, {});
    const bool m = markers();
    if (m)
        writeDxfPair(s, 100, "AcDbText");
    writeXyz(s, 10, x, y);
    writeDxfPair(s, 40, std::max(height, 1e-9));
    writeDxfPair(s, 1, value);
    if (m) {
        const QString style =
            st.textStyleName.isEmpty() ? QStringLiteral("Standard") : st.textStyleName;
        dxfWriterState().textStylesUsed.insert(style.toLower(), style);
        writeDxfPair(s, 7, style);
    }
    if (widthFactor > 0 && std::isfinite(widthFactor) && std::abs(widthFactor - 1.0) > 1e-9)
        writeDxfPair(s, 41, widthFactor);
    if (std::isfinite(rotationDeg) && std::abs(rotationDeg) > 0.01)
        writeDxfPair(s, 50, rotationDeg);
    if (std::isfinite(obliqueDeg) && std::abs(obliqueDeg) > 1e-6)
        writeDxfPair(s, 51, obliqueDeg);
    const bool justified = hJust != 0 || vJust != 0;
    if (justified) {
        writeDxfPair(s, 72, hJust);
        writeXyz(s, 11, x, y);
    }
    if (m)
        writeDxfPair(s, 100, "AcDbText");
    if ((m && vJust != 0) || (!m && justified))
        writeDxfPair(s, 73, vJust);
}

void writeDxfCadPolylineEntityColored(QTextStream& s, const QList<QPointF>& points,
                                      const QString& layer, bool closed, int color,
                                      int lineweight, const QString& linetype, double scale)
{
    const QList<QPointF> pts = normalizedDxfPolylinePoints(points, closed);
    if (pts.size() < (closed ? 3 : 2) || !finitePoints(pts))
        return;
    const double width = dxfWriterState().polylineWidth;
    writeDxfEntityHeader(s, QStringLiteral("LWPOLYLINE"), layer, color, {}, lineweight,
                         linetype, scale, {});
    writeDxfPair(s, 100, "AcDbPolyline");
    writeDxfPair(s, 90, int(pts.size()));
    writeDxfPair(s, 70, closed ? 1 : 0);
    if (width > 0 && std::isfinite(width))
        writeDxfPair(s, 43, width);
    for (const QPointF& p : pts) {
        writeDxfPair(s, 10, p.x());
        writeDxfPair(s, 20, p.y());
    }
}

void writeDxfCadPolylineEntityColored(QTextStream& s, const QList<Corva::Vertex>& chain,
                                      const QString& layer, bool closed, int color,
                                      int lineweight, const QString& linetype, double scale)
{
    if (chain.size() < 2 || !finiteChain(chain, false))
        return;
    qsizetype n = chain.size();
    if (closed && std::hypot(chain.last().pos.x - chain.first().pos.x,
                             chain.last().pos.y - chain.first().pos.y) <= 1e-9)
        --n;
    if (n < (closed ? 3 : 2))
        return;
    const Corva::DxfWriterState& st = dxfWriterState();
    const double width = std::isfinite(st.polylineWidth) ? st.polylineWidth : 0.0;
    if (st.subclassMarkers) {
        writeDxfEntityHeader(s, QStringLiteral("LWPOLYLINE"), layer, color, {}, lineweight,
                             linetype, scale, {});
        writeDxfPair(s, 100, "AcDbPolyline");
        writeDxfPair(s, 90, int(n));
        writeDxfPair(s, 70, closed ? 1 : 0);
        if (width > 0)
            writeDxfPair(s, 43, width);
        for (qsizetype i = 0; i < n; ++i) {
            writeDxfPair(s, 10, chain[i].pos.x);
            writeDxfPair(s, 20, chain[i].pos.y);
            if (std::abs(chain[i].bulge) > 1e-9)
                writeDxfPair(s, 42, chain[i].bulge);
        }
        return;
    }
    // The old entity sequence, for files written without handles and markers.
    const bool paper = st.paperSpace && !st.modelSpaceVariant;
    const QString layerName = Corva::dxfWriterState().layerName(layer);
    writeDxfPair(s, 0, "POLYLINE");
    if (paper)
        writeDxfPair(s, 67, 1);
    writeDxfPair(s, 8, layerName);
    const QString lt = linetype.trimmed();
    if (!lt.isEmpty() && lt.compare(QLatin1StringView("ByLayer"), Qt::CaseInsensitive) != 0) {
        Corva::dxfWriterState().linetypesUsed.insert(lt.toLower(), lt);
        writeDxfPair(s, 6, lt);
        const double sc = (scale > 0 && std::isfinite(scale)) ? std::clamp(scale, 0.05, 100.0) : 1.0;
        if (std::abs(sc - 1.0) > 1e-9)
            writeDxfPair(s, 48, sc);
    }
    writeDxfPair(s, 66, 1);
    writeDxfPair(s, 70, closed ? 1 : 0);
    writeXyz(s, 10, 0.0, 0.0);
    if (width > 0) {
        writeDxfPair(s, 40, width);
        writeDxfPair(s, 41, width);
    }
    for (qsizetype i = 0; i < n; ++i) {
        writeDxfPair(s, 0, "VERTEX");
        if (paper)
            writeDxfPair(s, 67, 1);
        writeDxfPair(s, 8, layerName);
        writeDxfPair(s, 70, 0);
        writeXyz(s, 10, chain[i].pos.x, chain[i].pos.y);
        if (std::abs(chain[i].bulge) > 1e-9)
            writeDxfPair(s, 42, chain[i].bulge);
    }
    writeDxfPair(s, 0, "SEQEND");
    if (paper)
        writeDxfPair(s, 67, 1);
    writeDxfPair(s, 8, layerName);
}

void writeDxfSolidPolygonEntity(QTextStream& s, const QList<QPointF>& polygon,
                                const QString& layer, int color)
{
    if (polygon.size() < 3 || !finitePoints(polygon))
        return;
    const auto triangles = Corva::triangulateSimplePolygon(polygon);
    for (const auto& t : triangles) {
        writeDxfEntityHeader(s, QStringLiteral("SOLID"), layer, color, {}, -1, {}, 1.0, {});
        if (markers())
            writeDxfPair(s, 100, "AcDbTrace");
        // A SOLID's third and fourth corners are swapped against the outline order; with the
        // fourth equal to the third it is the triangle itself.
        writeXyz(s, 10, polygon[t[0]].x(), polygon[t[0]].y());
        writeXyz(s, 11, polygon[t[1]].x(), polygon[t[1]].y());
        writeXyz(s, 12, polygon[t[2]].x(), polygon[t[2]].y());
        writeXyz(s, 13, polygon[t[2]].x(), polygon[t[2]].y());
    }
}

namespace {

void writeSolidHatchCommon(QTextStream& s)
{
    writeDxfPair(s, 100, "AcDbHatch");
    writeXyz(s, 10, 0.0, 0.0);
    writeXyz(s, 210, 0.0, 0.0, 1.0);
    writeDxfPair(s, 2, "SOLID");
    writeDxfPair(s, 70, 1);
    writeDxfPair(s, 71, 0);
    writeDxfPair(s, 91, 1);
}

void writeSolidHatchTail(QTextStream& s)
{
    writeDxfPair(s, 97, 0);
    writeDxfPair(s, 75, 1);
    writeDxfPair(s, 76, 1);
    writeDxfPair(s, 98, 0);
}

} // namespace

void writeDxfHatchPolygonEntity(QTextStream& s, const QList<QPointF>& polygon,
                                const QString& layer, int color, const QJsonObject& hatch)
{
    if (polygon.size() < 3 || !finitePoints(polygon))
        return;
    if (!markers()) {
        writeDxfSolidPolygonEntity(s, polygon, layer, color);
        return;
    }
    if (!hatch.isEmpty()) {
        // The caller's hatch object carries its own boundary and pattern: the shared emitter
        // writes it exactly as every other DXF output of the system does.
        writeDxfEntityHeader(s, QStringLiteral("HATCH"), layer, color, {}, -1, {}, 1.0, {});
        Corva::writeDxfHatchBody(s, hatch);
        return;
    }
    QList<QPointF> pts = polygon;
    QList<QPointF> distinct;
    for (const QPointF& p : pts) {
        if (distinct.isEmpty() || near(distinct.last(), p) >= 1e-9)
            distinct.append(p);
    }
    if (distinct.size() > 1 && near(distinct.first(), distinct.last()) < 1e-9)
        distinct.removeLast();
    if (distinct.size() < 3)
        return; // a degenerate boundary: readers reject hatches with fewer than 3 vertices
    writeDxfEntityHeader(s, QStringLiteral("HATCH"), layer, color, {}, -1, {}, 1.0, {});
    writeSolidHatchCommon(s);
    writeDxfPair(s, 92, 3);
    writeDxfPair(s, 72, 0);
    writeDxfPair(s, 73, 1);
    writeDxfPair(s, 93, int(pts.size()));
    for (const QPointF& p : pts) {
        writeDxfPair(s, 10, p.x());
        writeDxfPair(s, 20, p.y());
    }
    writeSolidHatchTail(s);
}

void writeDxfVertexCircleFill(QTextStream& s, double cx, double cy, double radius,
                              const Corva::VertexCircleFill& fill, const QString& layer,
                              int color, const QColor& trueColor)
{
    if (!fill.solid || !(radius > 0) || !std::isfinite(radius))
        return;
    if (!finiteOrSkip({cx, cy}))
        return;
    const bool own = fill.color.isValid();
    writeDxfEntityHeader(s, QStringLiteral("HATCH"), layer, own ? -1 : color, {}, -1, {}, 1.0,
                         own ? fill.color : trueColor);
    Corva::writeDxfHatchBody(s, Corva::vertexCircleHatch(QPointF(cx, cy), radius));
}
