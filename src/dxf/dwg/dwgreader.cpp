#include "dxf/dwg/dwgreader.h"

#include "dxf/dwg/dwgconvert.h"
#include "dxf/dwg/dwgdxfparser.h"
#include "dxf/dwg/dwgfile.h"
#include "dxf/dwg/dwgparserr2000.h"
#include "dxf/dwg/dwgparserr2004plus.h"
#include "dxf/read/dxfdocument.h"

#include <QFile>

#include <cctype>

namespace Corva {

namespace {

DwgReadOptions optionsOf(bool preload, bool countOnly)
{
    DwgReadOptions o;
    o.lotPreloadPass = preload;
    o.countOnly = countOnly;
    return o;
}

// The caller's cancel flag, else that of the thread's active DXF read control (the import
// paths install one for every CAD read), whose progress the walk then reports.
DwgReadLimits limitsFor(const std::atomic<bool>* cancel)
{
    DwgReadLimits limits;
    limits.cancel = cancel;
    if (NativeDxfReader::ReadControl* control = NativeDxfReader::activeReadControl()) {
        if (!limits.cancel)
            limits.cancel = &control->cancelled;
        limits.progress = &control->progress;
    }
    return limits;
}

QString cancelledMessage()
{
    return QStringLiteral("Lectura cancelada.");
}

template <typename Parser>
void moveLists(Parser& p, std::vector<LWPolyline>&& polylines, DwgCollectedEntities& e)
{
    e.lwPolylines = std::move(polylines);
    e.polylines = std::move(p.polylines);
    e.lines = std::move(p.lines);
    e.circles = std::move(p.circles);
    e.arcs = std::move(p.arcs);
    e.ellipses = std::move(p.ellipses);
    e.splines = std::move(p.splines);
    e.hatches = std::move(p.hatches);
    e.points = std::move(p.points);
    e.texts = std::move(p.texts);
    e.mtexts = std::move(p.mtexts);
    e.textStyles = std::move(p.textStyles);
    e.layers = std::move(p.layers);
}

DwgEntityCounts countsFromCollected(const DwgCollectedEntities& e)
{
    DwgEntityCounts c;
    c.geometryCount = static_cast<int32_t>(e.lwPolylines.size() + e.polylines.size() + e.lines.size()
                                           + e.circles.size() + e.arcs.size() + e.ellipses.size()
                                           + e.splines.size() + e.points.size());
    c.textCount = static_cast<int32_t>(e.texts.size() + e.mtexts.size());
    c.hatchCount = static_cast<int32_t>(e.hatches.size());
    return c;
}

template <typename Parser>
void runParser(std::vector<uint8_t> bytes, const DwgReadOptions& options, const DwgReadLimits& limits,
               DwgCollectedEntities& entities, DwgEntityCounts& counts)
{
    Parser parser(options, limits);
    parser.loadBytes(std::move(bytes));
    std::vector<LWPolyline> polylines = parser.parse();
    moveLists(parser, std::move(polylines), entities);
    counts = options.countOnly ? parser.counts : countsFromCollected(entities);
}

enum class Dispatch { Dxf, R2000, R2004Plus, Unsupported, Unopenable };

Dispatch dispatchOf(const DwgFileType& type)
{
    if (type.dxfText)
        return Dispatch::Dxf;
    if (!type.opened)
        return Dispatch::Unopenable;
    const std::string& v = type.version;
    if (v == "AC1012" || v == "AC1014" || v == "AC1015")
        return Dispatch::R2000;
    if (v < std::string("AC1018"))
        return Dispatch::Unsupported;
    return Dispatch::R2004Plus;
}

bool versionOfBytes(const std::vector<uint8_t>& bytes, std::string& version)
{
    version.clear();
    for (size_t i = 0; i < 6 && i < bytes.size() && bytes[i] != 0; ++i)
        version.push_back(static_cast<char>(bytes[i]));
    return true;
}

// Decodes a DWG held in memory; false with a message for a version the reader refuses.
bool collectFromBytes(std::vector<uint8_t> bytes, const DwgReadOptions& options, DwgCollectedEntities& entities,
                      DwgEntityCounts& counts, QString* error, const DwgReadLimits& limits)
{
    DwgFileType type;
    type.opened = true;
    versionOfBytes(bytes, type.version);
    switch (dispatchOf(type)) {
    case Dispatch::R2000:
        runParser<DwgParserR2000>(std::move(bytes), options, limits, entities, counts);
        break;
    case Dispatch::R2004Plus:
        runParser<DwgParserR2004Plus>(std::move(bytes), options, limits, entities, counts);
        break;
    default:
        if (error)
            *error = QStringLiteral("Versión DWG no soportada: %1").arg(QString::fromUtf8(type.version.c_str()));
        return false;
    }
    if (limits.cancelled()) {
        if (error)
            *error = cancelledMessage();
        return false;
    }
    return true;
}

} // namespace

DwgFileType detectFileType(const std::string& path)
{
    DwgFileType type;
    const size_t dot = path.rfind('.');
    std::string ext = dot == std::string::npos ? path : path.substr(dot + 1);
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (ext == "dxf") {
        type.dxfText = true;
        return type;
    }
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return type;
    char buf[7] = {};
    const qint64 n = file.read(buf, 6);
    if (n < 0)
        return type;
    type.opened = true;
    type.version.assign(buf, static_cast<size_t>(n));
    const size_t nul = type.version.find('\0');
    if (nul != std::string::npos)
        type.version.resize(nul);
    return type;
}

bool collectDwgEntitiesFromBytes(std::vector<uint8_t> bytes, const DwgReadOptions& options,
                                 DwgCollectedEntities& entities, DwgEntityCounts& counts, QString* error,
                                 const DwgReadLimits& limits)
{
    return collectFromBytes(std::move(bytes), options, entities, counts, error, limits);
}

bool collectDwgEntities(const QString& path, const DwgReadOptions& options, DwgCollectedEntities& entities,
                        DwgEntityCounts& counts, QString* error, const DwgReadLimits& limits)
{
    const std::string utf8 = path.toStdString();
    const DwgFileType type = detectFileType(utf8);
    const Dispatch d = dispatchOf(type);
    if (d == Dispatch::Dxf) {
        DxfParseResult r = DxfParser::parse(utf8, limits.cancel);
        if (limits.cancelled()) {
            if (error)
                *error = cancelledMessage();
            return false;
        }
        entities.lwPolylines = std::move(r.lwPolylines);
        entities.lines = std::move(r.lines);
        entities.circles = std::move(r.circles);
        entities.arcs = std::move(r.arcs);
        entities.ellipses = std::move(r.ellipses);
        entities.splines = std::move(r.splines);
        entities.hatches = std::move(r.hatches);
        entities.points = std::move(r.points);
        entities.texts = std::move(r.texts);
        entities.mtexts = std::move(r.mtexts);
        entities.textStyles = std::move(r.textStyles);
        entities.layers = std::move(r.layers);
        entities.polylines = std::move(r.polylines);
        counts = countsFromCollected(entities);
        return true;
    }
    if (d == Dispatch::Unopenable) {
        // A missing or unreadable file is not a version problem: say that it cannot be opened.
        if (error)
            *error = QStringLiteral("No se pudo abrir el archivo DWG: %1").arg(path);
        return false;
    }
    if (d == Dispatch::Unsupported) {
        if (error)
            *error = QStringLiteral("Versión DWG no soportada: %1").arg(QString::fromUtf8(type.version.c_str()));
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!readDwgFileBytes(utf8, bytes)) {
        if (error)
            *error = (d == Dispatch::R2000 ? QStringLiteral("No se pudo cargar el archivo DWG R2000: %1")
                                           : QStringLiteral("No se pudo cargar el archivo DWG R2004+: %1"))
                         .arg(path);
        return false;
    }
    return collectFromBytes(std::move(bytes), options, entities, counts, error, limits);
}

DxfBridge::ReadResult readDwgInternal(const QString& path, const DwgReadOptions& options, const DwgReadLimits& limits)
{
    DxfBridge::ReadResult result;
    DwgCollectedEntities entities;
    DwgEntityCounts counts;
    QString error;
    if (!collectDwgEntities(path, options, entities, counts, &error, limits)) {
        result.error = error;
        return result;
    }
    appendDwgLayerRecordsToLayerTable(result, entities.layers);
    for (const LWPolyline& p : entities.lwPolylines) {
        if (p.vertices.empty())
            continue;
        DxfBridge::DxfPolygon g = lwpolyToPolygon(p);
        if (p.closed && p.vertices.size() > 2)
            result.polygonsByLayer[g.layer].append(g);
        else
            result.openGeometries.append(g);
    }
    for (const LineEntity& l : entities.lines) {
        const double dx = l.end.x - l.start.x, dy = l.end.y - l.start.y, dz = l.end.z - l.start.z;
        if (dx * dx + dy * dy + dz * dz != 0)
            result.openGeometries.append(lineToOpenPolyline(l));
    }
    appendDwgTextsToReadResult(result, entities.texts, entities.mtexts, NativeDxfReader::StyleMap());
    result.ok = true;
    result.sanitize();
    return result;
}

DxfBridge::ReadResult DwgReader::readDwg(const QString& path, const std::atomic<bool>* cancel)
{
    const DwgReadLimits limits = limitsFor(cancel);
    return readDwgInternal(path, optionsOf(false, false), limits);
}

DxfBridge::ReadResult DwgReader::readDwgForLotPreload(const QString& path, const std::atomic<bool>* cancel)
{
    const DwgReadLimits limits = limitsFor(cancel);
    DxfBridge::ReadResult first = readDwgInternal(path, optionsOf(true, false), limits);
    if (first.ok) {
        qsizetype closed = 0;
        for (auto it = first.polygonsByLayer.cbegin(); it != first.polygonsByLayer.cend(); ++it)
            closed += it.value().size();
        if (closed > 0)
            return first;
    } else if (limits.cancelled()) {
        return first;
    }
    return readDwgInternal(path, optionsOf(false, false), limits);
}

DwgReader::BaseGeometrySummary DwgReader::scanForBaseGeometry(const QString& path, const std::atomic<bool>* cancel)
{
    const DwgReadLimits limits = limitsFor(cancel);
    BaseGeometrySummary summary;
    DwgCollectedEntities entities;
    DwgEntityCounts counts;
    QString error;
    if (!collectDwgEntities(path, optionsOf(false, true), entities, counts, &error, limits)) {
        summary.error = error;
        return summary;
    }
    if (counts.geometryCount == 0 && counts.textCount == 0 && counts.hatchCount == 0) {
        DwgCollectedEntities again;
        DwgEntityCounts second;
        if (collectDwgEntities(path, optionsOf(false, false), again, second, nullptr, limits))
            counts = second;
        else
            counts = DwgEntityCounts{};
    }
    summary.ok = true;
    summary.geometryCount = counts.geometryCount;
    summary.textCount = counts.textCount;
    summary.hatchCount = counts.hatchCount;
    return summary;
}

DxfBridge::ReadResult DwgReader::readDwgForBaseGeometry(const QString& path, const BaseGeometryReadOptions& options,
                                                        const std::atomic<bool>* cancel)
{
    const DwgReadLimits limits = limitsFor(cancel);
    DwgReadOptions o;
    o.lotPreloadPass = false;
    o.countOnly = false;
    o.collectLines = options.includeGeometry;
    o.collectCurves = options.includeGeometry;
    o.collectHatches = options.includeHatches;
    o.collectPoints = options.includeGeometry;
    o.collectSolids = false;
    o.collectTexts = options.includeTexts;
    DwgCollectedEntities entities;
    DwgEntityCounts counts;
    QString error;
    if (!collectDwgEntities(path, o, entities, counts, &error, limits)) {
        DxfBridge::ReadResult failed;
        failed.error = error;
        return failed;
    }
    DwgBaseGeometrySwitches sw;
    sw.includeGeometry = options.includeGeometry;
    sw.includeTexts = options.includeTexts;
    sw.includeHatches = options.includeHatches;
    sw.sanitize = options.sanitize;
    return convertCollectedToBaseGeometry(entities, sw);
}

} // namespace Corva
