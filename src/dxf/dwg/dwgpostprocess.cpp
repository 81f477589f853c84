#include "dxf/dwg/dwgpostprocess.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Corva {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFiveDegrees = 0.08726646259971647;

double normalizeAngle(double a)
{
    a = std::fmod(a, kTwoPi);
    if (a < 0)
        a += kTwoPi;
    return a;
}

// An ellipse (or circle or arc, given as centre, major axis, ratio and parameters) through the
// linear part of `m`; the centre is mapped by `m`.
EllipseEntity mapEllipse(const DwgEntityCommon& common, Point3D center, double ux0, double uy0, double ratio,
                         double start, double end, const DwgAffine2D& m)
{
    EllipseEntity e;
    static_cast<DwgEntityCommon&>(e) = common;
    double ux = m.m00 * ux0 + m.m01 * uy0;
    double uy = m.m10 * ux0 + m.m11 * uy0;
    const double vx0 = -uy0 * ratio, vy0 = ux0 * ratio;
    double vx = m.m00 * vx0 + m.m01 * vy0;
    double vy = m.m10 * vx0 + m.m11 * vy0;
    const bool full = std::fabs(end - start - kTwoPi) < 1e-9 || std::fabs(end - start) < 1e-12;
    if (ux * vy - uy * vx < 0) {
        vx = -vx;
        vy = -vy;
        const double s = start;
        start = -end;
        end = -s;
    }
    const double theta = 0.5 * std::atan2(2 * (ux * vx + uy * vy), (ux * ux + uy * uy) - (vx * vx + vy * vy));
    const double c = std::cos(theta), s = std::sin(theta);
    const double mx = ux * c + vx * s, my = uy * c + vy * s;
    const double nx = -ux * s + vx * c, ny = -uy * s + vy * c;
    const double major = std::hypot(mx, my);
    e.majorAxis = {mx, my, 0.0};
    e.axisRatio = major > 0 ? std::hypot(nx, ny) / major : 1.0;
    if (full) {
        e.startParameter = 0;
        e.endParameter = kTwoPi;
    } else {
        e.startParameter = normalizeAngle(start - theta);
        e.endParameter = normalizeAngle(end - theta);
        if (e.startParameter >= e.endParameter)
            e.endParameter += kTwoPi;
    }
    m.map(center.x, center.y);
    e.center = center;
    e.extrusion = {0, 0, 1};
    return e;
}

// An arc's angles through the linear part of a similarity; a mirroring map swaps them.
void mapArcAngles(ArcEntity& a, const DwgAffine2D& m)
{
    double s = std::atan2(m.m10 * std::cos(a.startAngle) + m.m11 * std::sin(a.startAngle),
                          m.m00 * std::cos(a.startAngle) + m.m01 * std::sin(a.startAngle));
    double e = std::atan2(m.m10 * std::cos(a.endAngle) + m.m11 * std::sin(a.endAngle),
                          m.m00 * std::cos(a.endAngle) + m.m01 * std::sin(a.endAngle));
    if (m.det() < 0)
        std::swap(s, e);
    a.startAngle = s < 0 ? s + kTwoPi : s;
    a.endAngle = e < 0 ? e + kTwoPi : e;
}

void transformText(TextEntity& t, const DwgAffine2D& m)
{
    const double s = std::sin(t.rotation), c = std::cos(t.rotation);
    const double ux = m.m00 * c + m.m01 * s, uy = m.m10 * c + m.m11 * s;
    const double vx = -m.m00 * s + m.m01 * c, vy = -m.m10 * s + m.m11 * c;
    const double along = std::hypot(ux, uy), across = std::hypot(vx, vy);
    m.map(t.insertion.x, t.insertion.y);
    m.map(t.alignment.x, t.alignment.y);
    t.rotation = m.det() < 0 ? std::atan2(vy, vx) - kTwoPi / 4 : std::atan2(uy, ux);
    t.height *= across;
    if (across > 0 && std::fabs(along / across - 1) > 1e-9) {
        t.widthFactor *= along / across;
        t.widthFactorSet = true;
    }
}

// The plane map of an object coordinate system with extrusion n and elevation h; false when
// it is the plan view already or unusable.
bool ocsMap(Point3D n, double h, DwgAffine2D& m)
{
    const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    if (!std::isfinite(len) || len < 1e-9)
        return false;
    n.x /= len;
    n.y /= len;
    n.z /= len;
    if (std::fabs(n.x) < 1e-9 && std::fabs(n.y) < 1e-9 && n.z > 0)
        return false;
    double ax, ay, az;
    if (std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64) {
        ax = n.z;
        ay = 0;
        az = -n.x;
    } else {
        ax = -n.y;
        ay = n.x;
        az = 0;
    }
    const double al = std::sqrt(ax * ax + ay * ay + az * az);
    if (al < 1e-12)
        return false;
    ax /= al;
    ay /= al;
    az /= al;
    const double byx = n.y * az - n.z * ay;
    const double byy = n.z * ax - n.x * az;
    m = DwgAffine2D{ax, byx, ay, byy, h * n.x, h * n.y};
    return std::isfinite(m.m00) && std::isfinite(m.m01) && std::isfinite(m.m10) && std::isfinite(m.m11)
        && std::isfinite(m.tx) && std::isfinite(m.ty);
}

template <typename F>
void forEachCommonList(DwgDrawingLists& l, std::vector<LWPolyline>& result, F f)
{
    f(result);
    f(l.lines);
    f(l.circles);
    f(l.texts);
    f(l.mtexts);
    f(l.arcs);
    f(l.splines);
    f(l.hatches);
    f(l.points);
    f(l.ellipses);
    f(l.solids);
    f(l.traces);
    f(l.faces3d);
    f(l.polylines);
}

} // namespace

bool DwgAffine2D::isSimilarity() const
{
    const double s1 = m00 * m00 + m10 * m10;
    const double s2 = m01 * m01 + m11 * m11;
    const double e = 1e-9 * std::max({s1, s2, 1.0});
    return std::fabs(s1 - s2) <= e && std::fabs(m00 * m01 + m10 * m11) <= e;
}

void DwgAffine2D::map(double& x, double& y) const
{
    const double nx = m00 * x + m01 * y + tx;
    const double ny = m10 * x + m11 * y + ty;
    x = nx;
    y = ny;
}

void dwgTransformVertices(std::vector<Vertex2D>& v, bool closed, const DwgAffine2D& m)
{
    if (v.empty())
        return;
    const bool bulged = std::any_of(v.begin(), v.end(), [](const Vertex2D& x) { return std::fabs(x.bulge) > 1e-12; });
    if (bulged && !m.isSimilarity() && v.size() >= 2) {
        std::vector<Vertex2D> out;
        const size_t n = v.size();
        for (size_t i = 0; i < n; ++i) {
            Vertex2D a = v[i];
            const double b = a.bulge;
            a.bulge = 0;
            out.push_back(a);
            const bool hasNext = closed || i + 1 < n;
            if (!hasNext || std::fabs(b) < 1e-12 || !std::isfinite(b))
                continue;
            const Vertex2D& p2 = v[(i + 1) % n];
            const double h = (1 - b * b) / (4 * b);
            const double cx = (a.x + p2.x) / 2 - h * (p2.y - a.y);
            const double cy = (a.y + p2.y) / 2 + h * (p2.x - a.x);
            const double radius = std::hypot(a.x - cx, a.y - cy);
            const double start = std::atan2(a.y - cy, a.x - cx);
            const double sweep = 4 * std::atan(b);
            const int steps = std::max(2, static_cast<int>(std::ceil(std::fabs(sweep) / kFiveDegrees)));
            for (int j = 1; j < steps; ++j) {
                const double ang = start + sweep * j / steps;
                Vertex2D p;
                p.x = cx + radius * std::cos(ang);
                p.y = cy + radius * std::sin(ang);
                p.startWidth = a.startWidth;
                p.endWidth = a.endWidth;
                out.push_back(p);
            }
        }
        v.swap(out);
    }
    const double w = std::sqrt(std::fabs(m.det()));
    const bool mirror = m.det() < 0;
    for (Vertex2D& x : v) {
        m.map(x.x, x.y);
        x.startWidth *= w;
        x.endWidth *= w;
        if (mirror)
            x.bulge = -x.bulge;
    }
}

void dwgEmitPolylines3D(DwgBlockData& blockData, std::vector<LWPolyline>& out)
{
    for (const Polyline3DEntity& pl : blockData.polylines3d) {
        auto it = blockData.vertices3dByOwner.find(pl.handle);
        if (it == blockData.vertices3dByOwner.end())
            continue;
        const std::vector<DwgVertex3D>& list = it->second;
        std::map<uint64_t, const DwgVertex3D*> byHandle;
        for (const DwgVertex3D& v : list)
            byHandle[v.handle] = &v;
        std::vector<const DwgVertex3D*> collected;
        for (uint64_t h : pl.vertexHandles) {
            auto f = byHandle.find(h);
            if (f != byHandle.end())
                collected.push_back(f->second);
        }
        std::vector<const DwgVertex3D*> chosen;
        if (collected.size() > list.size() / 2) {
            chosen = collected;
        } else {
            for (const DwgVertex3D& v : list)
                chosen.push_back(&v);
        }
        LWPolyline lw;
        static_cast<DwgEntityCommon&>(lw) = pl;
        lw.closed = pl.closed;
        for (const DwgVertex3D* v : chosen) {
            if (pl.splineFit && (v->flags & 16))
                continue;
            Vertex2D p;
            p.x = v->x;
            p.y = v->y;
            lw.vertices.push_back(p);
        }
        if (lw.vertices.size() >= 2)
            out.push_back(std::move(lw));
    }
    blockData.polylines3d.clear();
    blockData.vertices3dByOwner.clear();
}

void dwgApplyOcsToWcs(std::vector<LWPolyline>& polylines, std::vector<CircleEntity>& circles,
                      std::vector<ArcEntity>& arcs, std::vector<TextEntity>& texts,
                      std::vector<HatchEntity>& hatches, std::vector<EllipseEntity>& ellipses)
{
    DwgAffine2D m;
    for (LWPolyline& p : polylines) {
        if (!ocsMap(p.extrusion, p.elevation, m))
            continue;
        dwgTransformVertices(p.vertices, p.closed, m);
        p.extrusion = {0, 0, 1};
        p.elevation = 0;
    }
    for (HatchEntity& h : hatches) {
        if (!ocsMap(h.extrusion, h.elevation, m))
            continue;
        for (HatchBoundaryPath& path : h.paths)
            dwgTransformVertices(path.vertices, true, m);
        h.patternAngle += std::atan2(m.m10, m.m00);
        h.extrusion = {0, 0, 1};
        h.elevation = 0;
    }
    for (TextEntity& t : texts) {
        if (!ocsMap(t.extrusion, t.elevation, m))
            continue;
        transformText(t, m);
        t.extrusion = {0, 0, 1};
        t.elevation = 0;
    }
    bool removed = false;
    for (CircleEntity& c : circles) {
        if (!ocsMap(c.extrusion, c.center.z, m))
            continue;
        if (m.isSimilarity()) {
            m.map(c.center.x, c.center.y);
            c.center.z = 0;
            c.extrusion = {0, 0, 1};
        } else {
            ellipses.push_back(mapEllipse(c, {c.center.x, c.center.y, 0}, c.radius, 0, 1, 0, kTwoPi, m));
            c.radius = -1;
            removed = true;
        }
    }
    for (ArcEntity& a : arcs) {
        if (!ocsMap(a.extrusion, a.center.z, m))
            continue;
        if (m.isSimilarity()) {
            m.map(a.center.x, a.center.y);
            a.center.z = 0;
            a.extrusion = {0, 0, 1};
            mapArcAngles(a, m);
        } else {
            double end = a.endAngle;
            if (a.startAngle >= end)
                end += kTwoPi;
            ellipses.push_back(mapEllipse(a, {a.center.x, a.center.y, 0}, a.radius, 0, 1, a.startAngle, end, m));
            a.radius = -1;
            removed = true;
        }
    }
    if (removed) {
        circles.erase(std::remove_if(circles.begin(), circles.end(), [](const CircleEntity& c) { return c.radius < 0; }),
                      circles.end());
        arcs.erase(std::remove_if(arcs.begin(), arcs.end(), [](const ArcEntity& a) { return a.radius < 0; }),
                   arcs.end());
    }
}

DwgBlockExpander::DwgBlockExpander(DwgDrawingLists& lists, std::vector<LWPolyline>& polylines, uint64_t maxEmitted)
    : m_lists(lists), m_polylines(polylines), m_maxEmitted(maxEmitted)
{
}

bool DwgBlockExpander::namesLayerZero(uint64_t layerHandle) const
{
    auto it = m_lists.layerNamesByHandle.find(layerHandle);
    return it != m_lists.layerNamesByHandle.end() && it->second == "0";
}

void DwgBlockExpander::inherit(DwgEntityCommon& e, const Inheritance& inh) const
{
    if (inh.layerHandle != 0 && (e.layerHandle == 0 || namesLayerZero(e.layerHandle)))
        e.layerHandle = inh.layerHandle;
    if (e.colorIndex == 0 && !e.hasTrueColor) {
        e.colorIndex = inh.colorIndex;
        e.hasTrueColor = inh.hasTrueColor;
        e.trueColor = inh.trueColor;
    }
    if (e.lineweight == -2)
        e.lineweight = inh.lineweight;
    e.paperSpace = false;
    e.blockOwned = false;
    e.ownerHandle = 0;
}

bool DwgBlockExpander::canEmit()
{
    if (m_emitted >= m_maxEmitted) {
        m_budgetReached = true;
        return false;
    }
    ++m_emitted;
    return true;
}

void DwgBlockExpander::run()
{
    DwgBlockData& bd = m_lists.blockData;
    if (bd.inserts.empty())
        return;
    auto index = [](auto& list, auto& map) {
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].blockOwned && list[i].ownerHandle != 0)
                map[list[i].ownerHandle].push_back(i);
    };
    index(m_polylines, m_lw);
    index(m_lists.lines, m_lines);
    index(m_lists.circles, m_circles);
    index(m_lists.arcs, m_arcs);
    index(m_lists.ellipses, m_ellipses);
    index(m_lists.texts, m_texts);
    index(m_lists.mtexts, m_mtexts);
    index(m_lists.points, m_points);
    index(m_lists.splines, m_splines);
    index(m_lists.hatches, m_hatches);
    for (size_t i = 0; i < bd.inserts.size(); ++i)
        if (bd.inserts[i].blockOwned)
            m_inserts[bd.inserts[i].ownerHandle].push_back(i);
    for (size_t i = 0; i < bd.attributes.size(); ++i)
        m_attributes[bd.attributes[i].ownerHandle].push_back(i);

    const size_t topLevel = bd.inserts.size();
    for (size_t i = 0; i < topLevel && !m_budgetReached; ++i) {
        const InsertEntity ref = bd.inserts[i];
        if (ref.blockOwned || ref.paperSpace)
            continue;
        Inheritance inh{ref.layerHandle, ref.colorIndex, ref.hasTrueColor, ref.trueColor, ref.lineweight};
        expandInsert(ref, DwgAffine2D{}, inh, 0);
    }
}

void DwgBlockExpander::expandInsert(const InsertEntity& ref, const DwgAffine2D& P, const Inheritance& inh, int depth)
{
    if (depth > 12 || m_budgetReached)
        return;
    DwgBlockData& bd = m_lists.blockData;
    auto att = m_attributes.find(ref.handle);
    if (att != m_attributes.end()) {
        for (size_t i : att->second) {
            if (!canEmit())
                return;
            TextEntity t = bd.attributes[i];
            transformText(t, P);
            t.paperSpace = false;
            t.blockOwned = false;
            t.ownerHandle = 0;
            m_lists.texts.push_back(std::move(t));
        }
    }
    // A block already being expanded further up is not entered again: a self-insert or a
    // cycle of blocks would otherwise multiply the output at every level.
    if (!m_path.insert(ref.blockHandle).second)
        return;

    double bx = 0, by = 0;
    auto base = bd.blockBasePoints.find(ref.blockHandle);
    if (base != bd.blockBasePoints.end()) {
        bx = base->second.x;
        by = base->second.y;
    }
    DwgAffine2D L;
    if (!ref.isDimension) {
        const double s = std::sin(ref.rotation), c = std::cos(ref.rotation);
        const double sx = ref.scale[0], sy = ref.scale[1];
        L.m00 = c * sx;
        L.m01 = -s * sy;
        L.m10 = s * sx;
        L.m11 = c * sy;
        L.tx = ref.insertion.x - (L.m00 * bx + L.m01 * by);
        L.ty = ref.insertion.y - (L.m10 * bx + L.m11 * by);
        if (ref.extrusion.z < 0) {
            L.m00 = -L.m00;
            L.m01 = -L.m01;
            L.tx = -L.tx;
        }
    }
    DwgAffine2D C;
    C.m00 = P.m00 * L.m00 + P.m01 * L.m10;
    C.m01 = P.m00 * L.m01 + P.m01 * L.m11;
    C.m10 = P.m10 * L.m00 + P.m11 * L.m10;
    C.m11 = P.m10 * L.m01 + P.m11 * L.m11;
    C.tx = P.m00 * L.tx + P.m01 * L.ty + P.tx;
    C.ty = P.m10 * L.tx + P.m11 * L.ty + P.ty;
    const bool similar = C.isSimilarity();
    const double w = std::sqrt(std::fabs(C.det()));
    const bool mirrored = C.det() < 0;
    const uint64_t key = ref.blockHandle;

    auto members = [](std::map<uint64_t, std::vector<size_t>>& map, uint64_t k) -> std::vector<size_t> {
        auto it = map.find(k);
        return it == map.end() ? std::vector<size_t>() : it->second;
    };

    for (size_t i : members(m_lw, key)) {
        if (!canEmit())
            break;
        LWPolyline e = m_polylines[i];
        dwgTransformVertices(e.vertices, e.closed, C);
        e.constantWidth *= w;
        inherit(e, inh);
        m_polylines.push_back(std::move(e));
    }
    for (size_t i : members(m_lines, key)) {
        if (!canEmit())
            break;
        LineEntity e = m_lists.lines[i];
        C.map(e.start.x, e.start.y);
        C.map(e.end.x, e.end.y);
        inherit(e, inh);
        m_lists.lines.push_back(std::move(e));
    }
    for (size_t i : members(m_circles, key)) {
        if (!canEmit())
            break;
        CircleEntity e = m_lists.circles[i];
        inherit(e, inh);
        if (similar) {
            C.map(e.center.x, e.center.y);
            e.radius *= w;
            m_lists.circles.push_back(std::move(e));
        } else {
            m_lists.ellipses.push_back(mapEllipse(e, e.center, e.radius, 0, 1, 0, kTwoPi, C));
        }
    }
    for (size_t i : members(m_arcs, key)) {
        if (!canEmit())
            break;
        ArcEntity e = m_lists.arcs[i];
        inherit(e, inh);
        if (similar) {
            C.map(e.center.x, e.center.y);
            e.radius *= w;
            mapArcAngles(e, C);
            m_lists.arcs.push_back(std::move(e));
        } else {
            double end = e.endAngle;
            if (end <= e.startAngle)
                end += kTwoPi;
            m_lists.ellipses.push_back(mapEllipse(e, e.center, e.radius, 0, 1, e.startAngle, end, C));
        }
    }
    for (size_t i : members(m_ellipses, key)) {
        if (!canEmit())
            break;
        EllipseEntity e = m_lists.ellipses[i];
        inherit(e, inh);
        m_lists.ellipses.push_back(mapEllipse(e, e.center, e.majorAxis.x, e.majorAxis.y, e.axisRatio,
                                              e.startParameter, e.endParameter, C));
    }
    for (size_t i : members(m_texts, key)) {
        if (!canEmit())
            break;
        TextEntity e = m_lists.texts[i];
        transformText(e, C);
        inherit(e, inh);
        m_lists.texts.push_back(std::move(e));
    }
    for (size_t i : members(m_mtexts, key)) {
        if (!canEmit())
            break;
        MTextEntity e = m_lists.mtexts[i];
        double angle = e.hasRotation ? e.rotation
            : (std::fabs(e.xAxisDirection.x) < 1e-12 && std::fabs(e.xAxisDirection.y) < 1e-12
                   ? 0.0
                   : std::atan2(e.xAxisDirection.y, e.xAxisDirection.x));
        const double ux = C.m00 * std::cos(angle) + C.m01 * std::sin(angle);
        const double uy = C.m10 * std::cos(angle) + C.m11 * std::sin(angle);
        const double vx = -C.m00 * std::sin(angle) + C.m01 * std::cos(angle);
        const double vy = -C.m10 * std::sin(angle) + C.m11 * std::cos(angle);
        const double along = std::hypot(ux, uy), across = std::hypot(vx, vy);
        C.map(e.insertion.x, e.insertion.y);
        angle = mirrored ? std::atan2(vy, vx) - kTwoPi / 4 : std::atan2(uy, ux);
        e.xAxisDirection = {std::cos(angle), std::sin(angle), 0};
        if (e.hasRotation)
            e.rotation = angle;
        e.height *= across;
        e.referenceWidth *= along;
        e.actualWidth *= along;
        e.actualHeight *= across;
        inherit(e, inh);
        m_lists.mtexts.push_back(std::move(e));
    }
    if (!ref.isDimension) {
        for (size_t i : members(m_points, key)) {
            if (!canEmit())
                break;
            PointEntity e = m_lists.points[i];
            C.map(e.position.x, e.position.y);
            inherit(e, inh);
            m_lists.points.push_back(std::move(e));
        }
    }
    for (size_t i : members(m_splines, key)) {
        if (!canEmit())
            break;
        SplineEntity e = m_lists.splines[i];
        for (Point3D& p : e.controlPoints)
            C.map(p.x, p.y);
        for (Point3D& p : e.fitPoints)
            C.map(p.x, p.y);
        for (Point3D* t : {&e.startTangent, &e.endTangent}) {
            const double x = C.m00 * t->x + C.m01 * t->y, y = C.m10 * t->x + C.m11 * t->y;
            t->x = x;
            t->y = y;
        }
        inherit(e, inh);
        m_lists.splines.push_back(std::move(e));
    }
    for (size_t i : members(m_hatches, key)) {
        if (!canEmit())
            break;
        HatchEntity e = m_lists.hatches[i];
        for (HatchBoundaryPath& path : e.paths)
            dwgTransformVertices(path.vertices, true, C);
        e.patternScale *= w;
        e.patternAngle += std::atan2(C.m10, C.m00);
        inherit(e, inh);
        m_lists.hatches.push_back(std::move(e));
    }
    for (size_t i : members(m_inserts, key)) {
        if (m_budgetReached)
            break;
        const InsertEntity child = bd.inserts[i];
        Inheritance ci;
        ci.layerHandle = (child.layerHandle == 0 || namesLayerZero(child.layerHandle)) ? inh.layerHandle
                                                                                         : child.layerHandle;
        if (child.colorIndex != 0) {
            ci.colorIndex = child.colorIndex;
            ci.hasTrueColor = child.hasTrueColor;
            ci.trueColor = child.trueColor;
        } else if (child.hasTrueColor) {
            ci.colorIndex = 0;
            ci.hasTrueColor = true;
            ci.trueColor = child.trueColor;
        } else {
            ci.colorIndex = inh.colorIndex;
            ci.hasTrueColor = inh.hasTrueColor;
            ci.trueColor = inh.trueColor;
        }
        ci.lineweight = child.lineweight == -2 ? inh.lineweight : child.lineweight;
        expandInsert(child, C, ci, depth + 1);
    }
    m_path.erase(ref.blockHandle);
}

void finishDwgDrawing(DwgDrawingLists& l, std::vector<LWPolyline>& result, const DwgReadLimits& limits)
{
    // 2D polyline vertices join the polyline that owns them (the VERTEX records name it).
    for (PolylineEntity& p : l.polylines) {
        auto it = l.pendingVertices.find(p.handle);
        if (it != l.pendingVertices.end() && p.vertices.empty()) {
            p.vertices = std::move(it->second);
            l.pendingVertices.erase(it);
        }
    }
    forEachCommonList(l, result, [](auto& list) { removePaperSpaceEntities(list); });
    dwgEmitPolylines3D(l.blockData, result);
    dwgApplyOcsToWcs(result, l.circles, l.arcs, l.texts, l.hatches, l.ellipses);

    size_t records = 0;
    forEachCommonList(l, result, [&records](auto& list) { records += list.size(); });
    const uint64_t maxEmitted = limits.maxExpandedEntities
        ? limits.maxExpandedEntities
        : std::min<uint64_t>(4000000, std::max<uint64_t>(200000, 50 * static_cast<uint64_t>(records)));
    DwgBlockExpander expander(l, result, maxEmitted);
    expander.run();

    size_t owned = 0, total = 0;
    forEachCommonList(l, result, [&](auto& list) {
        total += list.size();
        for (const auto& e : list)
            owned += e.blockOwned ? 1 : 0;
    });
    if (owned > 0 && owned < total)
        forEachCommonList(l, result, [](auto& list) { removeBlockDefEntities(list); });

    for (auto& [name, layer] : l.layers) {
        auto it = l.linetypeNamesByHandle.find(layer.linetypeHandle);
        if (layer.linetypeHandle != 0 && it != l.linetypeNamesByHandle.end() && !it->second.empty())
            layer.linetype = it->second;
    }
    auto resolve = [&l](auto& list) {
        for (auto& e : list) {
            auto la = l.layerNamesByHandle.find(e.layerHandle);
            if (e.layerHandle != 0 && la != l.layerNamesByHandle.end() && !la->second.empty())
                e.layer = la->second;
            auto lt = l.linetypeNamesByHandle.find(e.linetypeHandle);
            if (e.linetypeHandle != 0 && lt != l.linetypeNamesByHandle.end() && !lt->second.empty())
                e.linetype = lt->second;
        }
    };
    forEachCommonList(l, result, resolve);
    auto styleOf = [&l](auto& list) {
        for (auto& t : list) {
            auto it = l.styleNamesByHandle.find(t.styleHandle);
            if (t.styleHandle != 0 && it != l.styleNamesByHandle.end() && !it->second.empty())
                t.styleName = it->second;
        }
    };
    styleOf(l.texts);
    styleOf(l.mtexts);
    if (std::getenv("CORVA_DWG_DIAG")) {
        std::fprintf(stderr, "[DWG] %zu layer names, %zu polylines, %zu lines, %zu texts, %zu circles\n",
                     l.layerNamesByHandle.size(), result.size(), l.lines.size(), l.texts.size(), l.circles.size());
    }
}

} // namespace Corva
