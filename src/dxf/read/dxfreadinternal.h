#pragma once

#include "dxf/read/dxfnumbers.h"
#include "dxf/read/nativedxfreader.h"

#include "core/fastrandomuuid.h"

// Small helpers shared by the reader's source files.
namespace Corva::NativeDxfReader::detail {

inline bool isKeyword(const QString& value, QLatin1String keyword)
{
    return value.size() == keyword.size()
        && value.compare(keyword, Qt::CaseInsensitive) == 0;
}

inline bool isCode0(const Pairs& pairs, qsizetype i, QLatin1String keyword)
{
    const GroupPair& p = pairs.at(i);
    return p.code == 0 && isKeyword(p.value, keyword);
}

// Index of the next code-0 pair at or after `i`, or the pair count.
inline int nextCode0(const Pairs& pairs, int i)
{
    const int n = int(pairs.size());
    if (i < 0)
        i = 0;
    while (i < n && pairs.at(i).code != 0)
        ++i;
    return i;
}

inline Vertex makeVertex(double x, double y, double z, const QString& id, double bulge = 0.0)
{
    Vertex v;
    v.pos = Vec3{x, y, z};
    v.id = id;
    v.bulge = bulge;
    return v;
}

// "P1", "P2", ...: the common labels come from one shared table, so vertices do not each
// allocate their label.
inline QString pointLabel(qsizetype i)
{
    static const QList<QString> table = [] {
        QList<QString> t;
        t.reserve(256);
        for (int k = 1; k <= 256; ++k)
            t.append(QLatin1Char('P') + QString::number(k));
        return t;
    }();
    if (i >= 0 && i < table.size())
        return table.at(i);
    return QLatin1Char('P') + QString::number(i + 1);
}

// An owned copy of a layer name; the names met most recently on this thread are reused, so
// the entities of one layer share one string.
inline QString internedLayerName(const QString& value)
{
    thread_local QString recent[8];
    thread_local int next = 0;
    for (const QString& r : recent)
        if (r.size() == value.size() && r == value && !r.isNull())
            return r;
    QString owned = ownedDxfString(value);
    if (owned.isEmpty())
        return owned;
    recent[next] = owned;
    next = (next + 1) % 8;
    return owned;
}

inline void applyCommonProps(DxfBridge::DxfPolygon& g, const CommonProps& props)
{
    g.colorAci = props.color;
    g.trueColor = props.trueColor;
    g.lineweight = props.lineWeight;
    g.linetype = props.linetype;
    g.linetypeScale = props.linetypeScale;
}

// Appends a geometry: closed ones under their layer, the others to the open list.
inline void storeGeometry(ReadResult& result, DxfBridge::DxfPolygon&& g, bool toClosed)
{
    g.order = result.nextOrder++;
    if (toClosed) {
        const QString layer = g.layer;
        result.polygonsByLayer[layer].append(std::move(g));
    } else {
        result.openGeometries.append(std::move(g));
    }
}

// The entity kinds the readers dispatch on.
enum class EntityKind {
    Other, Line, Circle, Arc, Ellipse, Point, Viewport, LwPolyline, Polyline, Spline, Leader,
    MultiLeader, Text, MText, Hatch
};

struct KnownEntity
{
    EntityKind kind;
    QString name;
};

// The kind of a code-0 value and its upper-cased name; the handled kinds come from a fixed
// table, so the common case costs one comparison and no allocation.
inline KnownEntity classifyEntity(const QString& value)
{
    static const KnownEntity known[] = {
        {EntityKind::LwPolyline, QStringLiteral("LWPOLYLINE")},
        {EntityKind::Text, QStringLiteral("TEXT")},
        {EntityKind::Circle, QStringLiteral("CIRCLE")},
        {EntityKind::Line, QStringLiteral("LINE")},
        {EntityKind::Arc, QStringLiteral("ARC")},
        {EntityKind::Point, QStringLiteral("POINT")},
        {EntityKind::MText, QStringLiteral("MTEXT")},
        {EntityKind::Polyline, QStringLiteral("POLYLINE")},
        {EntityKind::Hatch, QStringLiteral("HATCH")},
        {EntityKind::Ellipse, QStringLiteral("ELLIPSE")},
        {EntityKind::Spline, QStringLiteral("SPLINE")},
        {EntityKind::Leader, QStringLiteral("LEADER")},
        {EntityKind::MultiLeader, QStringLiteral("MULTILEADER")},
        {EntityKind::Viewport, QStringLiteral("VIEWPORT")}};
    for (const KnownEntity& k : known)
        if (value.size() == k.name.size()
            && (value == k.name || value.compare(k.name, Qt::CaseInsensitive) == 0))
            return k;
    return {EntityKind::Other, ownedDxfString(value).toUpper()};
}

inline bool isGeometryKind(EntityKind k)
{
    return k != EntityKind::Other && k != EntityKind::Text && k != EntityKind::MText
        && k != EntityKind::Hatch;
}

inline QString upperName(const QString& value)
{
    return classifyEntity(value).name;
}

// Runs the parser of a handled kind; false for any other kind (index unchanged).
bool parseEntityOfKind(const KnownEntity& entity, const Pairs& pairs, int& index,
                       EntityContext& context, ReadResult& result);

} // namespace Corva::NativeDxfReader::detail
