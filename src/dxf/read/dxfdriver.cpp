#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/dxftextdecoding.h"

#include <QFile>

namespace Corva::NativeDxfReader {

using namespace detail;

namespace {

ReadResult failed(const QString& message)
{
    ReadResult r;
    r.error = message;
    return r;
}

// Skips a table to its ENDTAB (consumed) or to the section's ENDSEC (left in place).
void skipTable(const Pairs& pairs, int& i)
{
    const int n = int(pairs.size());
    for (; i < n; ++i) {
        checkReadCancellation();
        if (isCode0(pairs, i, QLatin1String("ENDTAB"))) {
            ++i;
            return;
        }
        if (isCode0(pairs, i, QLatin1String("ENDSEC")))
            return;
    }
}

void skipSection(const Pairs& pairs, int& i)
{
    const int n = int(pairs.size());
    for (; i < n; ++i) {
        checkReadCancellation();
        if (isCode0(pairs, i, QLatin1String("ENDSEC"))) {
            ++i;
            return;
        }
    }
}

void resolveColor(const LayerMap& layers, const QString& layer, bool& colorByLayer, int& color,
                  int& trueColor)
{
    if (colorByLayer || ((color == 0 || color == 256) && trueColor < 0))
        colorByLayer = true;
    else
        return;
    const auto it = layers.constFind(layer);
    if (it == layers.cend())
        return;
    if (it->trueColor >= 0)
        trueColor = it->trueColor;
    else if (it->color != 0)
        color = it->color;
}

void resolveGeometry(const LayerMap& layers, DxfBridge::DxfPolygon& g)
{
    resolveColor(layers, g.layer, g.colorByLayer, g.colorAci, g.trueColor);
    const auto it = layers.constFind(g.layer);
    if (g.lineweight == -1 && it != layers.cend() && it->lineWeight >= 0)
        g.lineweight = it->lineWeight;
    const QString lt = g.linetype.trimmed();
    if ((lt.isEmpty() || lt.compare(QLatin1String("ByLayer"), Qt::CaseInsensitive) == 0)
        && it != layers.cend() && !it->linetype.trimmed().isEmpty())
        g.linetype = it->linetype.trimmed();
    if (g.linetype.trimmed().isEmpty())
        g.linetype = QStringLiteral("Continuous");
    if (!(std::isfinite(g.linetypeScale) && g.linetypeScale > 0.0))
        g.linetypeScale = 1.0;
}

// Monotone scans for the POLYLINE end and the paper-space flag, so that a file of many
// POLYLINE headers without SEQEND stays linear.
struct RangeScanner
{
    const Pairs& pairs;
    int seqendFrom = -1;
    int seqendAt = -1;
    int paperFrom = -1;
    int paperAt = -1;

    int polylineEnd(int start)
    {
        const int n = int(pairs.size());
        if (!(seqendFrom >= 0 && start >= seqendFrom && start <= seqendAt)) {
            int i = start;
            while (i < n && !isCode0(pairs, i, QLatin1String("SEQEND"))) {
                if ((i & 1023) == 0)
                    checkReadCancellation();
                ++i;
            }
            seqendFrom = start;
            seqendAt = i;
        }
        if (seqendAt >= n)
            return n;
        return nextCode0(pairs, seqendAt + 1);
    }

    int entityEnd(int start, const QString& name)
    {
        if (name == QLatin1String("POLYLINE"))
            return polylineEnd(start);
        return nextCode0(pairs, start);
    }

    bool paperSpace(int begin, int end)
    {
        const int n = int(pairs.size());
        if (!(paperFrom >= 0 && begin >= paperFrom && begin <= paperAt)) {
            int i = begin;
            while (i < n
                   && !(pairs.at(i).code == 67 && dxfInt(pairs.at(i).value.trimmed()) == 1)) {
                if ((i & 1023) == 0)
                    checkReadCancellation();
                ++i;
            }
            paperFrom = begin;
            paperAt = i;
        }
        return paperAt < std::min(end, n);
    }
};

} // namespace

void parseEntities(const Pairs& pairs, int& index, EntityContext& context, ReadResult& result,
                   const ReadOptions& options)
{
    RangeScanner scan{pairs};
    const int n = int(pairs.size());
    while (index < n) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (p.code != 0) {
            ++index;
            continue;
        }
        if (isKeyword(p.value, QLatin1String("ENDSEC"))) {
            ++index;
            return;
        }
        const KnownEntity entity = classifyEntity(p.value);
        const int start = index + 1;
        const int end = entity.kind == EntityKind::Polyline ? scan.polylineEnd(start)
                                                            : nextCode0(pairs, start);
        if (scan.paperSpace(start, end)) {
            index = end;
            continue;
        }
        bool on = false;
        if (isGeometryKind(entity.kind))
            on = options.includeGeometry;
        else if (entity.kind == EntityKind::Text || entity.kind == EntityKind::MText)
            on = options.includeTexts;
        else if (entity.kind == EntityKind::Hatch)
            on = options.includeHatches;
        index = start;
        if (!on || !parseEntityOfKind(entity, pairs, index, context, result))
            index = end;
        if (index <= start - 1)
            index = end; // a parser always moves forward
    }
}

const QHash<QString, EntityContext::DimStyle>& EntityContext::dimStyles()
{
    if (m_dimStyles)
        return *m_dimStyles;
    ++m_dimStyleScans;
    QHash<QString, DimStyle> map;
    const int n = int(pairs.size());
    for (int i = 0; i < n; ++i) {
        if ((i & 1023) == 0)
            checkReadCancellation();
        const GroupPair& p = pairs.at(i);
        if (p.code != 0 || p.value != QLatin1String("DIMSTYLE"))
            continue;
        QString name;
        DimStyle style;
        int k = i + 1;
        for (; k < n && pairs.at(k).code != 0; ++k) {
            const GroupPair& q = pairs.at(k);
            if (q.code == 2)
                name = ownedDxfString(q.value);
            else if (q.code == 41)
                style.arrowSize = dxfDouble(q.value);
            else if (q.code == 40)
                style.scale = dxfDouble(q.value);
        }
        if (!map.contains(name))
            map.insert(name, style);
        i = k - 1;
    }
    m_dimStyles = std::move(map);
    return *m_dimStyles;
}

bool isDxfGeometryEntity(const QString& n)
{
    return n == QLatin1String("ARC") || n == QLatin1String("LINE") || n == QLatin1String("POINT")
        || n == QLatin1String("CIRCLE") || n == QLatin1String("SPLINE")
        || n == QLatin1String("LEADER") || n == QLatin1String("ELLIPSE")
        || n == QLatin1String("POLYLINE") || n == QLatin1String("VIEWPORT")
        || n == QLatin1String("LWPOLYLINE") || n == QLatin1String("MULTILEADER");
}

bool detail::parseEntityOfKind(const KnownEntity& entity, const Pairs& pairs, int& index,
                       EntityContext& context, ReadResult& result)
{
    switch (entity.kind) {
    case EntityKind::LwPolyline: parseLwPolyline(pairs, index, result); return true;
    case EntityKind::Line: parseLine(pairs, index, result); return true;
    case EntityKind::Circle: parseCircle(pairs, index, result); return true;
    case EntityKind::Arc: parseArc(pairs, index, result); return true;
    case EntityKind::Point: parsePoint(pairs, index, result); return true;
    case EntityKind::Text: parseText(pairs, index, context.styles, result); return true;
    case EntityKind::MText: parseMText(pairs, index, context.styles, result); return true;
    case EntityKind::Polyline: parsePolyline(pairs, index, result); return true;
    case EntityKind::Ellipse: parseEllipse(pairs, index, result); return true;
    case EntityKind::Spline: parseSpline(pairs, index, result); return true;
    case EntityKind::Hatch: parseHatch(pairs, index, result); return true;
    case EntityKind::Viewport: parseViewport(pairs, index, result); return true;
    case EntityKind::Leader:
    case EntityKind::MultiLeader:
        parseLeader(pairs, index, entity.name, context, result);
        return true;
    case EntityKind::Other: break;
    }
    return false;
}

bool parseEntityByName(const QString& name, const Pairs& pairs, int& index,
                       EntityContext& context, ReadResult& result)
{
    return parseEntityOfKind(classifyEntity(name), pairs, index, context, result);
}

int advanceEntityEnd(const Pairs& pairs, int start, const QString& upperName)
{
    RangeScanner scan{pairs};
    return scan.entityEnd(start, upperName);
}

bool entityRangeHasPaperSpaceFlag(const Pairs& pairs, int begin, int end)
{
    end = std::min(end, int(pairs.size()));
    for (int i = std::max(begin, 0); i < end; ++i)
        if (pairs.at(i).code == 67 && dxfInt(pairs.at(i).value.trimmed()) == 1)
            return true;
    return false;
}

QSet<QString> flattenedViewportClipBlockInserts(const Pairs& pairs)
{
    QSet<QString> names;
    const int n = int(pairs.size());
    bool inEntities = false;
    for (int i = 0; i < n; ++i) {
        if ((i & 1023) == 0)
            checkReadCancellation();
        const GroupPair& p = pairs.at(i);
        if (p.code != 0)
            continue;
        if (isKeyword(p.value, QLatin1String("SECTION"))) {
            inEntities = i + 1 < n && pairs.at(i + 1).code == 2
                && isKeyword(pairs.at(i + 1).value, QLatin1String("ENTITIES"));
            continue;
        }
        if (isKeyword(p.value, QLatin1String("ENDSEC"))) {
            inEntities = false;
            continue;
        }
        if (!inEntities || !isKeyword(p.value, QLatin1String("INSERT")))
            continue;
        QString block;
        double v[7] = {0, 0, 0, 1, 1, 1, 0};
        bool paper = false;
        int k = i + 1;
        for (; k < n && pairs.at(k).code != 0; ++k) {
            const GroupPair& q = pairs.at(k);
            switch (q.code) {
            case 2: block = q.value; break;
            case 10: v[0] = dxfDouble(q.value); break;
            case 20: v[1] = dxfDouble(q.value); break;
            case 30: v[2] = dxfDouble(q.value); break;
            case 41: v[3] = dxfDouble(q.value); break;
            case 42: v[4] = dxfDouble(q.value); break;
            case 43: v[5] = dxfDouble(q.value); break;
            case 50: v[6] = dxfDouble(q.value); break;
            case 67: paper = dxfInt(q.value) == 1; break;
            default: break;
            }
        }
        i = k - 1;
        if (paper || !block.startsWith(QLatin1String("CV_VIEW_"), Qt::CaseInsensitive))
            continue;
        // NaN fails every comparison below, so a corrupt insert is not taken.
        if (std::abs(v[0]) <= 1e-9 && std::abs(v[1]) <= 1e-9 && std::abs(v[2]) <= 1e-9
            && std::abs(v[3] - 1) <= 1e-9 && std::abs(v[4] - 1) <= 1e-9
            && std::abs(v[5] - 1) <= 1e-9 && std::abs(v[6]) <= 1e-9)
            names.insert(ownedDxfString(block).toUpper());
    }
    return names;
}

DxfSectionRanges findSections(const Pairs& pairs)
{
    DxfSectionRanges r;
    const int n = int(pairs.size());
    int i = 0;
    while (i < n) {
        checkReadCancellation();
        if (isCode0(pairs, i, QLatin1String("EOF")))
            break;
        if (!isCode0(pairs, i, QLatin1String("SECTION")) || i + 1 >= n) {
            ++i;
            continue;
        }
        const QString name = pairs.at(i + 1).value.toUpper();
        const int begin = i + 2;
        int end = begin;
        while (end < n && !isCode0(pairs, end, QLatin1String("ENDSEC"))) {
            if ((end & 1023) == 0)
                checkReadCancellation();
            ++end;
        }
        if (name == QLatin1String("TABLES")) {
            r.tablesBegin = begin;
            r.tablesEnd = end;
        } else if (name == QLatin1String("ENTITIES")) {
            r.entitiesBegin = begin;
            r.entitiesEnd = end;
        } else if (name == QLatin1String("OBJECTS")) {
            r.objectsBegin = begin;
            r.objectsEnd = end;
        } else if (name == QLatin1String("BLOCKS")) {
            r.blocksBegin = begin;
            r.blocksEnd = end;
        }
        i = end + 1;
    }
    return r;
}

void copyLayersToResult(const LayerMap& layers, ReadResult& result)
{
    for (auto it = layers.cbegin(); it != layers.cend(); ++it) {
        DxfBridge::LayerInfo info;
        info.color = it->color;
        info.trueColor = it->trueColor;
        info.lineweight = it->lineWeight;
        const QString lt = it->linetype.trimmed();
        info.linetype = lt.isEmpty() ? QStringLiteral("Continuous") : lt;
        info.off = it->off;
        info.frozen = it->frozen;
        info.handle = it->handle;
        result.layers.insert(it.key(), info);
    }
}

void resolveByLayer(const LayerMap& layers, ReadResult& result)
{
    for (auto& list : result.polygonsByLayer)
        for (auto& g : list)
            resolveGeometry(layers, g);
    for (auto& g : result.openGeometries)
        resolveGeometry(layers, g);
    for (auto& t : result.texts)
        resolveColor(layers, t.layer, t.colorByLayer, t.colorAci, t.trueColor);
}

void parseEntities(const Pairs& pairs, int& index, const StyleMap& styles, ReadResult& result,
                   const ReadOptions& options)
{
    EntityContext context(pairs, styles);
    parseEntities(pairs, index, context, result, options);
}

ReadResult readDxfFromPairs(const Pairs& pairs, const ReadOptions& options)
{
    ReadResult result;
    const QHash<QString, QString> drawOrder = parseSortEntsTableHandles(pairs);
    const QSet<QString> flattened = flattenedViewportClipBlockInserts(pairs);
    StyleMap styles;
    LayerMap layers;
    EntityContext context(pairs, styles);
    const int n = int(pairs.size());
    int i = 0;
    while (i < n) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(i);
        if (p.code == 0 && isKeyword(p.value, QLatin1String("EOF")))
            break;
        if (!(p.code == 0 && isKeyword(p.value, QLatin1String("SECTION")))) {
            ++i;
            continue;
        }
        if (i + 1 >= n)
            break;
        const QString section = pairs.at(i + 1).value.toUpper();
        i += 2;
        if (section == QLatin1String("TABLES")) {
            while (i < n) {
                checkReadCancellation();
                if (isCode0(pairs, i, QLatin1String("ENDSEC"))) {
                    ++i;
                    break;
                }
                if (isCode0(pairs, i, QLatin1String("TABLE")) && i + 1 < n
                    && pairs.at(i + 1).code == 2) {
                    const QString& table = pairs.at(i + 1).value;
                    i += 2;
                    if (isKeyword(table, QLatin1String("STYLE")) && options.includeTexts)
                        styles = parseStyleTable(pairs, i);
                    else if (isKeyword(table, QLatin1String("LAYER")))
                        layers = parseLayerTable(pairs, i);
                    else
                        skipTable(pairs, i);
                    continue;
                }
                ++i;
            }
        } else if (section == QLatin1String("ENTITIES")) {
            parseEntities(pairs, i, context, result, options);
        } else if (section == QLatin1String("BLOCKS") && !flattened.isEmpty()) {
            while (i < n) {
                checkReadCancellation();
                if (isCode0(pairs, i, QLatin1String("ENDSEC"))) {
                    ++i;
                    break;
                }
                if (!isCode0(pairs, i, QLatin1String("BLOCK"))) {
                    ++i;
                    continue;
                }
                const int headerEnd = nextCode0(pairs, i + 1);
                QString name;
                for (int k = i + 1; k < headerEnd; ++k)
                    if (pairs.at(k).code == 2)
                        name = pairs.at(k).value;
                i = headerEnd;
                if (!flattened.contains(name.toUpper()))
                    continue;
                int endBlk = i;
                while (endBlk < n && !isCode0(pairs, endBlk, QLatin1String("ENDBLK")))
                    ++endBlk;
                Pairs body = pairs.mid(i, endBlk - i);
                body.append(GroupPair{0, QStringLiteral("ENDSEC")});
                int bi = 0;
                parseEntities(body, bi, context, result, options);
                i = endBlk;
            }
        } else {
            skipSection(pairs, i);
        }
    }
    copyLayersToResult(layers, result);
    resolveByLayer(layers, result);
    applySortEntsDrawOrder(result, drawOrder);
    result.ok = true;
    if (options.sanitize)
        result.sanitize();
    return result;
}

ReadResult readDxf(const Document& document, const ReadOptions& options)
{
    if (!document.ok)
        return failed(document.error);
    return readDxfFromPairs(document.pairs, options);
}

ReadResult readDxf(const QString& path, const ReadOptions& options)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(QStringLiteral("Cannot open file: %1").arg(path));
    if (file.size() > kMaxDxfFileBytes)
        return failed(QStringLiteral("File too large: %1").arg(path));
    const QString text = DxfTextDecoding::decode(file.readAll());
    file.close();
    if (text.isEmpty())
        return failed(QStringLiteral("File is empty: %1").arg(path));
    const Pairs pairs = tokenize(text);
    if (pairs.isEmpty())
        return failed(QStringLiteral("No valid DXF group pairs found in: %1").arg(path));
    return readDxfFromPairs(pairs, options);
}

ReadResult readDxf(const QString& path)
{
    return readDxf(path, ReadOptions());
}

} // namespace Corva::NativeDxfReader
