#include "dxf/dwg/dwgdxfparser.h"

#include <QFile>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace Corva {

namespace {

constexpr double kDegToRad = 3.141592653589793 / 180.0;
constexpr size_t kMaxLineBytes = 1 << 16;

bool pointUsable(const Point3D& p)
{
    auto ok = [](double v) { return std::isfinite(v) && std::fabs(v) <= 1e8; };
    return ok(p.x) && ok(p.y) && ok(p.z);
}

uint64_t handleFromText(const std::string& s)
{
    if (s.empty())
        return 0;
    uint64_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9')
            d = c - '0';
        else if (c >= 'a' && c <= 'f')
            d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            d = c - 'A' + 10;
        else
            return 0;
        if (v >> 60)
            return 0;
        v = (v << 4) | static_cast<uint64_t>(d);
    }
    return v;
}

std::string trimmed(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r' || s[b] == '\n'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r' || s[e - 1] == '\n'))
        --e;
    return s.substr(b, e - b);
}

struct State
{
    DxfParseResult result;
    bool inEntities = false;
    bool inStyle = false;
    bool inLayer = false;
    std::string type;
    bool paper = false;
    DwgLayerRecordInfo layer;
    DxfTextStyleRecord style;

    LWPolyline lw;
    int32_t lwDeclared = -1;
    LineEntity line;
    CircleEntity circle;
    ArcEntity arc;
    TextEntity text;
    MTextEntity mtext;
    SplineEntity spline;
    HatchEntity hatch;
    int32_t hatchDeclared = 0;
    bool hatchSeeds = false;
    PointEntity point;
    EllipseEntity ellipse;

    void resetEntities()
    {
        lw = LWPolyline();
        lwDeclared = -1;
        line = LineEntity();
        circle = CircleEntity();
        arc = ArcEntity();
        text = TextEntity();
        mtext = MTextEntity();
        spline = SplineEntity();
        hatch = HatchEntity();
        hatchDeclared = 0;
        hatchSeeds = false;
        point = PointEntity();
        ellipse = EllipseEntity();
    }

    void flush()
    {
        if (!paper) {
            if (type == "LWPOLYLINE" && !lw.vertices.empty()) {
                result.lwPolylines.push_back(std::move(lw));
            } else if (type == "LINE") {
                const double dx = line.end.x - line.start.x, dy = line.end.y - line.start.y,
                             dz = line.end.z - line.start.z;
                if (pointUsable(line.start) && pointUsable(line.end) && dx * dx + dy * dy + dz * dz > 0)
                    result.lines.push_back(std::move(line));
            } else if (type == "CIRCLE") {
                if (pointUsable(circle.center) && std::isfinite(circle.radius) && circle.radius > 0)
                    result.circles.push_back(std::move(circle));
            } else if (type == "ARC") {
                if (pointUsable(arc.center) && std::isfinite(arc.radius) && arc.radius > 0)
                    result.arcs.push_back(std::move(arc));
            } else if (type == "TEXT") {
                if (pointUsable(text.insertion) && std::isfinite(text.height) && text.height > 0
                    && dxfTextContentUsable(text.value))
                    result.texts.push_back(std::move(text));
            } else if (type == "MTEXT") {
                if (pointUsable(mtext.insertion) && std::isfinite(mtext.height) && mtext.height > 0
                    && std::isfinite(mtext.referenceWidth) && mtext.referenceWidth >= 0
                    && dxfTextContentUsable(mtext.contents))
                    result.mtexts.push_back(std::move(mtext));
            } else if (type == "SPLINE") {
                if (!spline.controlPoints.empty() || !spline.fitPoints.empty()) {
                    if (!spline.weights.empty())
                        spline.weighted = true;
                    result.splines.push_back(std::move(spline));
                }
            } else if (type == "HATCH") {
                if (!hatch.patternName.empty())
                    result.hatches.push_back(std::move(hatch));
            } else if (type == "POINT") {
                if (pointUsable(point.position))
                    result.points.push_back(std::move(point));
            } else if (type == "ELLIPSE") {
                if (pointUsable(ellipse.center))
                    result.ellipses.push_back(std::move(ellipse));
            }
        }
        type.clear();
        paper = false;
        resetEntities();
    }

    DwgEntityCommon* common()
    {
        if (type == "LWPOLYLINE") return &lw;
        if (type == "LINE") return &line;
        if (type == "CIRCLE") return &circle;
        if (type == "ARC") return &arc;
        if (type == "TEXT") return &text;
        if (type == "MTEXT") return &mtext;
        if (type == "SPLINE") return &spline;
        if (type == "HATCH") return &hatch;
        if (type == "POINT") return &point;
        if (type == "ELLIPSE") return &ellipse;
        return nullptr;
    }

    Point3D* extrusion()
    {
        if (type == "LWPOLYLINE") return &lw.extrusion;
        if (type == "LINE") return &line.extrusion;
        if (type == "CIRCLE") return &circle.extrusion;
        if (type == "ARC") return &arc.extrusion;
        if (type == "TEXT") return &text.extrusion;
        if (type == "MTEXT") return &mtext.extrusion;
        if (type == "HATCH") return &hatch.extrusion;
        if (type == "POINT") return &point.extrusion;
        if (type == "ELLIPSE") return &ellipse.extrusion;
        return nullptr;
    }

    static void setXyz(Point3D& p, int code, int base, double v)
    {
        if (code == base) p.x = v;
        else if (code == base + 10) p.y = v;
        else if (code == base + 20) p.z = v;
    }

    void entityPair(int code, const std::string& value);
    void pair(int code, const std::string& value);
};

void State::entityPair(int code, const std::string& value)
{
    DwgEntityCommon* c = common();
    if (!c)
        return;
    const double d = dxfFieldToDouble(value);
    switch (code) {
    case 5: c->handle = handleFromText(value); return;
    case 6: c->linetype = value; return;
    case 8: c->layer = value; return;
    case 48: c->linetypeScale = d; return;
    case 62: c->colorIndex = dxfFieldToInt(value); return;
    case 370: c->lineweight = dxfFieldToInt(value); return;
    case 420: c->trueColor = static_cast<int32_t>(dxfFieldToUInt(value)); c->hasTrueColor = true; return;
    default: break;
    }
    if ((code == 210 || code == 220 || code == 230) && type != "SPLINE") {
        if (Point3D* e = extrusion())
            setXyz(*e, code, 210, d);
        return;
    }
    if (type == "LINE") {
        setXyz(line.start, code, 10, d);
        setXyz(line.end, code, 11, d);
        if (code == 39) line.thickness = d;
    } else if (type == "CIRCLE") {
        setXyz(circle.center, code, 10, d);
        if (code == 39) circle.thickness = d;
        if (code == 40) circle.radius = d;
    } else if (type == "ARC") {
        setXyz(arc.center, code, 10, d);
        if (code == 39) arc.thickness = d;
        if (code == 40) arc.radius = d;
        if (code == 50) arc.startAngle = d * kDegToRad;
        if (code == 51) arc.endAngle = d * kDegToRad;
    } else if (type == "POINT") {
        setXyz(point.position, code, 10, d);
        if (code == 39) point.thickness = d;
        if (code == 50) point.xAxisAngle = d;
    } else if (type == "ELLIPSE") {
        setXyz(ellipse.center, code, 10, d);
        setXyz(ellipse.majorAxis, code, 11, d);
        if (code == 40) ellipse.axisRatio = d;
        if (code == 41) ellipse.startParameter = d;
        if (code == 42) ellipse.endParameter = d;
    } else if (type == "LWPOLYLINE") {
        switch (code) {
        case 90: lwDeclared = dxfFieldToCount(value); lw.vertices.clear(); break;
        case 10:
            // A vertex is added as it appears, up to the declared count: the count never sizes
            // the list, so a forged count costs nothing.
            if (lwDeclared >= 0 && static_cast<int64_t>(lw.vertices.size()) < lwDeclared) {
                Vertex2D v;
                v.x = d;
                lw.vertices.push_back(v);
            } else {
                lwDeclared = lwDeclared >= 0 ? -2 : lwDeclared; // vertices beyond the count are lost
            }
            break;
        case 20: if (lwDeclared >= 0 && !lw.vertices.empty()) lw.vertices.back().y = d; break;
        case 42: if (lwDeclared >= 0 && !lw.vertices.empty()) lw.vertices.back().bulge = d; break;
        case 40: if (lwDeclared >= 0 && !lw.vertices.empty()) lw.vertices.back().startWidth = d; break;
        case 41: if (lwDeclared >= 0 && !lw.vertices.empty()) lw.vertices.back().endWidth = d; break;
        case 38: lw.elevation = d; break;
        case 39: lw.thickness = d; break;
        case 43: lw.constantWidth = d; break;
        case 70: lw.closed = (dxfFieldToInt(value) & 1) != 0; break;
        default: break;
        }
    } else if (type == "TEXT") {
        switch (code) {
        case 1: text.value = value; break;
        case 7: text.styleName = value; break;
        case 10: case 20: case 30: setXyz(text.insertion, code, 10, d); break;
        case 11: case 21: case 31: setXyz(text.alignment, code, 11, d); text.hasAlignment = true; break;
        case 39: text.thickness = d; break;
        case 40: text.height = d; break;
        case 41: text.widthFactor = d; text.widthFactorSet = true; break;
        case 50: text.rotation = d * kDegToRad; break;
        case 51: text.oblique = d * kDegToRad; text.obliqueSet = true; break;
        case 71: text.generationFlags = dxfFieldToInt(value); break;
        case 72: text.horizontalAlignment = dxfFieldToInt(value); break;
        case 73: case 74: text.verticalAlignment = dxfFieldToInt(value); break;
        default: break;
        }
        if (text.alignment.x == 0 && text.alignment.y == 0 && text.alignment.z == 0)
            text.alignment = text.insertion;
    } else if (type == "MTEXT") {
        switch (code) {
        case 1: case 3: if (mtext.contents.size() < (1u << 20)) mtext.contents += value; break;
        case 7: mtext.styleName = value; break;
        case 10: case 20: case 30: setXyz(mtext.insertion, code, 10, d); break;
        case 11: case 21: case 31: setXyz(mtext.xAxisDirection, code, 11, d); break;
        case 40: mtext.height = d; break;
        case 41: mtext.referenceWidth = d; mtext.referenceWidthSet = true; break;
        case 42: mtext.actualWidth = d; break;
        case 43: mtext.actualHeight = d; break;
        case 44: mtext.lineSpacingFactor = d; break;
        case 46: mtext.definedHeight = d; break;
        case 50: mtext.rotation = d * kDegToRad; mtext.hasRotation = true; break;
        case 71: mtext.attachment = dxfFieldToInt(value); break;
        case 72: mtext.drawingDirection = dxfFieldToInt(value); break;
        case 73: mtext.lineSpacingStyle = dxfFieldToInt(value); break;
        default: break;
        }
    } else if (type == "SPLINE") {
        switch (code) {
        case 10: spline.controlPoints.push_back({d, 0, 0}); break;
        case 20: if (!spline.controlPoints.empty()) spline.controlPoints.back().y = d; break;
        case 30: if (!spline.controlPoints.empty()) spline.controlPoints.back().z = d; break;
        case 11: spline.fitPoints.push_back({d, 0, 0}); break;
        case 21: if (!spline.fitPoints.empty()) spline.fitPoints.back().y = d; break;
        case 31: if (!spline.fitPoints.empty()) spline.fitPoints.back().z = d; break;
        case 12: case 22: case 32: setXyz(spline.startTangent, code, 12, d); break;
        case 13: case 23: case 33: setXyz(spline.endTangent, code, 13, d); break;
        case 40: spline.knots.push_back(d); break;
        case 41: spline.weights.push_back(d); break;
        case 42: spline.knotTolerance = d; break;
        case 43: spline.controlTolerance = d; break;
        case 44: spline.fitTolerance = d; break;
        case 70: {
            const int f = dxfFieldToInt(value);
            spline.closed = f & 1;
            spline.periodic = f & 2;
            spline.rational = f & 4;
            break;
        }
        case 71: spline.degree = dxfFieldToInt(value); break;
        default: break; // 72..74 declare counts; the lists grow with what is there
        }
    } else if (type == "HATCH") {
        HatchBoundaryPath* path = (!hatchSeeds && !hatch.paths.empty()) ? &hatch.paths.back() : nullptr;
        switch (code) {
        case 2: hatch.patternName = value; break;
        case 30: hatch.elevation = d; break;
        case 41: hatch.patternScale = d; break;
        case 52: hatch.patternAngle = d * kDegToRad; break;
        case 70: hatch.solidFill = dxfFieldToInt(value) == 1; break;
        case 71: hatch.associative = dxfFieldToInt(value) != 0; break;
        case 75: hatch.hatchStyle = dxfFieldToInt(value); break;
        case 76: hatch.patternType = dxfFieldToInt(value); break;
        case 91:
            hatchDeclared = dxfFieldToCount(value);
            hatch.pathCount = hatchDeclared;
            hatch.paths.clear();
            break;
        case 92:
            if (static_cast<int64_t>(hatch.paths.size()) < hatchDeclared) {
                HatchBoundaryPath p;
                p.flags = dxfFieldToInt(value);
                p.polyline = (p.flags & 2) != 0;
                hatch.paths.push_back(p);
            }
            break;
        case 98: hatchSeeds = true; break; // seed points follow: they are not boundary vertices
        case 10: if (path) { Vertex2D v; v.x = d; path->vertices.push_back(v); } break;
        case 20: if (path && !path->vertices.empty()) path->vertices.back().y = d; break;
        case 42: if (path && path->polyline && !path->vertices.empty()) path->vertices.back().bulge = d; break;
        case 73: if (path && path->polyline) path->closed = dxfFieldToInt(value) != 0; break;
        case 450: hatch.gradient = dxfFieldToInt(value) != 0; break;
        case 63: if (hatch.gradient && hatch.fillColorIndex < 0) hatch.fillColorIndex = dxfFieldToInt(value); break;
        case 421:
            if (hatch.gradient && !hatch.hasFillTrueColor) {
                hatch.fillTrueColor = static_cast<int32_t>(dxfFieldToUInt(value));
                hatch.hasFillTrueColor = true;
            }
            break;
        case 440: {
            const int64_t t = static_cast<int64_t>(dxfFieldToUInt(value));
            const int top = static_cast<int>((t >> 24) & 0xFF);
            if (t == 0) hatch.transparency = -1;
            else if (top == 2 || top == 3) hatch.transparency = static_cast<int32_t>(t & 0xFF);
            else if (t < 256) hatch.transparency = static_cast<int32_t>(t);
            else hatch.transparency = -1;
            break;
        }
        default: break;
        }
    }
}

void State::pair(int code, const std::string& value)
{
    if (code == 0 && inEntities) {
        flush();
        if (value == "ENDSEC")
            inEntities = false;
        else
            type = value;
        return;
    }
    if (code == 0) {
        if (inStyle && !style.name.empty())
            result.textStyles.push_back(style);
        if (inLayer && !layer.name.empty()) {
            if (layer.frozen && layer.colorIndex >= 0)
                layer.colorIndex = layer.colorIndex == 0 ? -7 : -layer.colorIndex;
            result.layers[layer.name] = layer;
        }
        inStyle = inLayer = false;
        if (value == "LAYER") {
            layer = DwgLayerRecordInfo();
            inLayer = true;
        } else if (value == "STYLE") {
            style = DxfTextStyleRecord();
            inStyle = true;
        }
        return;
    }
    if (code == 2 && value == "ENTITIES") {
        inEntities = true;
        return;
    }
    if (inEntities) {
        if (code == 67) {
            if (dxfFieldToInt(value) == 1)
                paper = true;
            return;
        }
        entityPair(code, value);
        return;
    }
    if (inLayer) {
        switch (code) {
        case 2: layer.name = value; break;
        case 6: if (!value.empty()) layer.linetype = value; break;
        case 62: layer.colorIndex = dxfFieldToInt(value); break;
        case 70: layer.frozen = (dxfFieldToInt(value) & 1) != 0; break;
        case 370: layer.lineweight = dxfFieldToInt(value); break;
        default: break;
        }
    } else if (inStyle) {
        switch (code) {
        case 2: style.name = value; break;
        case 3: style.fontFile = value; break;
        case 4: style.bigFontFile = value; break;
        case 40: style.fixedHeight = dxfFieldToDouble(value); break;
        case 41: style.widthFactor = dxfFieldToDouble(value); break;
        case 50: style.oblique = dxfFieldToDouble(value); break;
        case 1000: if (!value.empty()) style.fontFile = value; break;
        case 1071: style.fontFlags = dxfFieldToUInt(value); break;
        default: break;
        }
    }
}

bool parseCode(const std::string& s, int& code)
{
    if (s.empty() || s.size() > 10)
        return false;
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (errno || !end || *end != '\0' || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    code = static_cast<int>(v);
    return true;
}

template <typename NextLine>
DxfParseResult run(NextLine nextLine, const std::atomic<bool>* cancel = nullptr)
{
    State st;
    std::string codeLine, valueLine;
    uint64_t pairs = 0;
    while (nextLine(codeLine) && nextLine(valueLine)) {
        if ((++pairs & 0xFFF) == 0 && cancel && cancel->load(std::memory_order_relaxed))
            break;
        int code;
        if (!parseCode(trimmed(codeLine), code))
            continue;
        try {
            st.pair(code, trimmed(valueLine));
        } catch (...) {
            // A pair that cannot be stored (memory) is skipped.
        }
    }
    st.flush();
    return std::move(st.result);
}

} // namespace

int32_t dxfFieldToInt(const std::string& s)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno || end == s.c_str() || *end != '\0' || v < std::numeric_limits<int32_t>::min()
        || v > std::numeric_limits<int32_t>::max())
        return 0;
    return static_cast<int32_t>(v);
}

double dxfFieldToDouble(const std::string& s)
{
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || *end != '\0')
        return 0.0;
    return v;
}

uint32_t dxfFieldToUInt(const std::string& s)
{
    if (s.empty() || s[0] == '-')
        return 0;
    char* end = nullptr;
    errno = 0;
    const unsigned long long v = std::strtoull(s.c_str(), &end, 10);
    if (errno || end == s.c_str() || *end != '\0' || v > std::numeric_limits<uint32_t>::max())
        return 0;
    return static_cast<uint32_t>(v);
}

int32_t dxfFieldToCount(const std::string& s)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0' || v < 0)
        return 0;
    if (errno || v > 2000000)
        return 2000000;
    return static_cast<int32_t>(v);
}

bool dxfTextContentUsable(const std::string& s)
{
    if (s.empty() || s.size() > 8192)
        return false;
    for (unsigned char c : s)
        if (std::isalnum(c) || c >= 0x80 || c == '\\' || c == '{' || c == '}' || c == ' ')
            return true;
    return false;
}

DxfParseResult DxfParser::parse(const std::string& path, const std::atomic<bool>* cancel)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Error: No se pudo abrir %s\n", path.c_str());
        return {};
    }
    QByteArray buffer;
    return run([&file, &buffer](std::string& line) {
        if (file.atEnd())
            return false;
        // A line longer than the cap keeps its start; the rest is skipped to the line break.
        buffer = file.readLine(kMaxLineBytes);
        if (buffer.isEmpty() && file.atEnd())
            return false;
        if (!buffer.endsWith('\n')) {
            char c;
            while (file.getChar(&c) && c != '\n') {
            }
        }
        line.assign(buffer.constData(), static_cast<size_t>(buffer.size()));
        return true;
    }, cancel);
}

DxfParseResult DxfParser::parseText(const std::string& text)
{
    size_t pos = 0;
    return run([&text, &pos](std::string& line) {
        if (pos >= text.size())
            return false;
        size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        line.assign(text, pos, std::min(nl - pos, kMaxLineBytes));
        pos = nl + 1;
        return true;
    });
}

} // namespace Corva
