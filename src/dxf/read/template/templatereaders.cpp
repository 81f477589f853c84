#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/template/nativetemplatedxfreader.h"

namespace Corva {

using namespace NativeDxfReader;
using namespace NativeDxfReader::detail;
using Reader = NativeTemplateDxfReader;

namespace {

struct Tables
{
    StyleMap styles;
    LayerMap layers;
    QMap<QString, QString> blockRecords;
};

Tables parseAllTables(const Pairs& pairs, const DxfSectionRanges& s)
{
    Tables t;
    if (s.tablesBegin < 0)
        return t;
    const int end = std::min(s.tablesEnd, int(pairs.size()));
    int i = s.tablesBegin;
    while (i < end) {
        checkReadCancellation();
        if (!isCode0(pairs, i, QLatin1String("TABLE"))) {
            ++i;
            continue;
        }
        if (i + 1 >= end)
            break;
        const QString name = pairs.at(i + 1).value.toUpper();
        i += 2;
        if (name == QLatin1String("STYLE")) {
            t.styles = parseStyleTable(pairs, i);
        } else if (name == QLatin1String("LAYER")) {
            t.layers = parseLayerTable(pairs, i);
        } else if (name == QLatin1String("BLOCK_RECORD")) {
            t.blockRecords = parseBlockRecordTable(pairs, i);
        } else {
            while (i < end && !isCode0(pairs, i, QLatin1String("ENDTAB"))
                   && !isCode0(pairs, i, QLatin1String("ENDSEC")))
                ++i;
            if (i < end && isCode0(pairs, i, QLatin1String("ENDTAB")))
                ++i;
        }
    }
    return t;
}

QString resolveTargetOwnerHandle(const Pairs& pairs, int objectsBegin, const QString& layout,
                                 const QMap<QString, QString>& blockRecords)
{
    const int n = int(pairs.size());
    if (objectsBegin >= 0 && objectsBegin < n) {
        int i = objectsBegin;
        while (i < n && !isCode0(pairs, i, QLatin1String("ENDSEC"))) {
            if (pairs.at(i).code != 0) {
                ++i;
                continue;
            }
            checkReadCancellation();
            const int end = nextCode0(pairs, i + 1);
            if (isKeyword(pairs.at(i).value, QLatin1String("LAYOUT"))) {
                bool sub = false;
                QString name, owner;
                bool named = false;
                for (int k = i + 1; k < end; ++k) {
                    const GroupPair& p = pairs.at(k);
                    if (p.code == 100 && isKeyword(p.value, QLatin1String("AcDbLayout")))
                        sub = true;
                    else if (sub && p.code == 1 && !named) {
                        name = p.value;
                        named = true;
                    } else if (sub && p.code == 330)
                        owner = ownedDxfString(p.value).toUpper();
                }
                if (!name.isEmpty() && name.compare(layout, Qt::CaseInsensitive) == 0
                    && !owner.isEmpty())
                    return owner;
            }
            i = end;
        }
    }
    for (auto it = blockRecords.cbegin(); it != blockRecords.cend(); ++it)
        if (it.key().startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive))
            return it.value();
    return {};
}

bool paperFlag(const Pairs& pairs, int first, int end)
{
    return entityRangeHasPaperSpaceFlag(pairs, first, end);
}

// INSERT entities of one range, with the ATTRIB values that follow each.
void collectInserts(const Pairs& pairs, int& i, int end, const QString& target,
                    QSet<QString>& seen, QList<Reader::InsertInfo>& out, bool modelSpace)
{
    end = std::min(end, int(pairs.size()));
    while (i < end) {
        const GroupPair& p = pairs.at(i);
        if (p.code != 0) {
            ++i;
            continue;
        }
        if (isKeyword(p.value, QLatin1String("ENDSEC")) || isKeyword(p.value, QLatin1String("ENDBLK")))
            return;
        const int first = i + 1;
        const int stop = std::min(nextCode0(pairs, first), end);
        if (!isKeyword(p.value, QLatin1String("INSERT"))) {
            i = stop;
            continue;
        }
        const bool paper = paperFlag(pairs, first, stop);
        const QString owner = entityOwnerHandle(pairs, first, stop);
        const bool accepted = modelSpace ? !paper
                                         : (target.isEmpty() ? paper : owner == target);
        Reader::InsertInfo info = Reader::parseInsertInfo(pairs, first, stop);
        info.ownerHandle = owner;
        i = stop;
        while (i < end && isCode0(pairs, i, QLatin1String("ATTRIB"))) {
            const int aEnd = std::min(nextCode0(pairs, i + 1), end);
            QString tag, value;
            for (int k = i + 1; k < aEnd; ++k) {
                if (pairs.at(k).code == 2)
                    tag = ownedDxfString(pairs.at(k).value).trimmed().toUpper();
                else if (pairs.at(k).code == 1)
                    value = ownedDxfString(pairs.at(k).value);
            }
            if (!tag.isEmpty())
                info.attributes.insert(tag, value);
            i = aEnd;
        }
        if (i < end && isCode0(pairs, i, QLatin1String("SEQEND")))
            i = std::min(nextCode0(pairs, i + 1), end);
        if (!accepted || info.blockName.trimmed().isEmpty())
            continue;
        const QString key = !info.handle.isEmpty()
            ? info.handle
            : QStringLiteral("%1|%2|%3")
                  .arg(info.blockName.trimmed().toUpper())
                  .arg(info.position.x, 0, 'f', 6)
                  .arg(info.position.y, 0, 'f', 6);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        out.append(info);
    }
}

void resolveAll(const LayerMap& layers, ReadResult& result)
{
    for (auto& list : result.polygonsByLayer)
        for (auto& g : list)
            Reader::resolveByLayerPolygon(g, layers);
    for (auto& g : result.openGeometries)
        Reader::resolveByLayerPolygon(g, layers);
    for (auto& t : result.texts)
        Reader::resolveByLayerText(t, layers);
}

} // namespace

Reader::ReadResult Reader::readDxfLayout(const Document& document, const QString& layoutName)
{
    ReadResult result = NativeDxfReader::readDxfLayout(document, layoutName);
    if (!result.ok)
        return result;
    const Pairs& pairs = document.pairs;
    const DxfSectionRanges s = findSections(pairs);
    const Tables tables = parseAllTables(pairs, s);
    const QString target =
        resolveTargetOwnerHandle(pairs, s.objectsBegin, layoutName, tables.blockRecords);
    const BlockMap blocks = parseBlockDefinitions(pairs, s);
    if (blocks.isEmpty())
        return result;
    QSet<QString> seen;
    QList<InsertInfo> inserts;
    if (s.entitiesBegin >= 0) {
        int i = s.entitiesBegin;
        collectInserts(pairs, i, s.entitiesEnd, target, seen, inserts, false);
    }
    if (s.blocksBegin >= 0) {
        const int end = std::min(s.blocksEnd, int(pairs.size()));
        int i = s.blocksBegin;
        while (i < end) {
            checkReadCancellation();
            if (!isCode0(pairs, i, QLatin1String("BLOCK"))) {
                ++i;
                continue;
            }
            const int header = nextCode0(pairs, i + 1);
            QString name;
            for (int k = i + 1; k < header; ++k)
                if (pairs.at(k).code == 2) {
                    name = pairs.at(k).value;
                    break;
                }
            i = header;
            if (name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive))
                collectInserts(pairs, i, end, target, seen, inserts, false);
            while (i < end && !isCode0(pairs, i, QLatin1String("ENDBLK")))
                ++i;
            i = nextCode0(pairs, i + 1);
        }
    }
    BlockParseCache cache;
    for (const InsertInfo& insert : std::as_const(inserts))
        expandBlockInsert(insert, blocks, tables.styles, tables.layers, result, cache, 0);
    resolveAll(tables.layers, result);
    result.sanitize();
    result.ok = true;
    return result;
}

Reader::ReadResult Reader::readDxfLayout(const QString& path, const QString& layoutName)
{
    return readDxfLayout(readDocument(path, nullptr), layoutName);
}

namespace {

void visitForDiagnostics(const Reader::BlockMap& blocks, const QString& name, int depth,
                         QSet<QString>& visiting, QMap<QString, int>& counts, qint64& budget)
{
    const QString key = name.trimmed().toUpper();
    if (depth > 8 || visiting.contains(key)) {
        ++counts[QStringLiteral("referencia cíclica o profundidad excesiva")];
        return;
    }
    const auto it = blocks.constFind(key);
    if (it == blocks.cend()) {
        ++counts[QStringLiteral("definición ausente: %1").arg(name)];
        return;
    }
    visiting.insert(key);
    static const QStringList known{"LINE", "LWPOLYLINE", "POLYLINE", "TEXT", "MTEXT", "ATTDEF",
                                   "ATTRIB", "CIRCLE", "ARC", "ELLIPSE", "SPLINE", "POINT",
                                   "LEADER", "MULTILEADER"};
    for (const Reader::BlockEntity& e : it->entities) {
        checkReadCancellation();
        if (--budget < 0)
            break;
        if (e.type == QLatin1String("VIEWPORT"))
            continue;
        if (e.type == QLatin1String("INSERT")) {
            const Reader::InsertInfo c = Reader::parseInsertInfo(e.pairs, 0, int(e.pairs.size()));
            visitForDiagnostics(blocks, c.blockName, depth + 1, visiting, counts, budget);
        } else if (e.type == QLatin1String("HATCH")) {
            Reader::ReadResult scratch;
            Reader::parseSingleEntity(e, {}, {}, scratch);
            if (scratch.polygonsByLayer.isEmpty())
                ++counts[QStringLiteral("HATCH no compatible")];
        } else if (!known.contains(e.type)) {
            ++counts[e.type];
        }
    }
    visiting.remove(key);
}

} // namespace

Reader::ReadResult Reader::readDxfBlock(const Document& document, const QString& blockName,
                                        QStringList* diagnostics)
{
    checkReadCancellation();
    if (diagnostics)
        diagnostics->clear();
    ReadResult result;
    if (!document.ok) {
        result.error = document.error;
        return result;
    }
    const Pairs& pairs = document.pairs;
    const DxfSectionRanges s = findSections(pairs);
    const BlockMap blocks = parseBlockDefinitions(pairs, s);
    const QString key = blockName.trimmed().toUpper();
    if (!blocks.contains(key)) {
        result.error = QStringLiteral("No se encontró el bloque %1 en el DXF.").arg(blockName);
        return result;
    }
    const Tables tables = parseAllTables(pairs, s);
    copyLayersToResult(tables.layers, result);
    for (auto it = tables.layers.cbegin(); it != tables.layers.cend(); ++it)
        result.layers[it.key()].linetype = it->linetype;
    InsertInfo top;
    top.blockName = blockName;
    BlockParseCache cache;
    expandBlockInsert(top, blocks, tables.styles, tables.layers, result, cache, 0);
    if (diagnostics) {
        QSet<QString> visiting;
        QMap<QString, int> counts;
        qint64 budget = BlockParseCache::kDefaultOutputBudget;
        visitForDiagnostics(blocks, blockName, 0, visiting, counts, budget);
        if (cache.budgetExceeded || budget < 0)
            ++counts[QStringLiteral("expansión de bloques detenida por tamaño")];
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            diagnostics->append(QStringLiteral("%1: %2").arg(it.key()).arg(it.value()));
    }
    result.ok = true;
    result.sanitize();
    return result;
}

Reader::ReadResult Reader::readDxfBlock(const QString& path, const QString& blockName,
                                        QStringList* diagnostics)
{
    return readDxfBlock(readDocument(path, nullptr), blockName, diagnostics);
}

Reader::ReadResult Reader::readModelSpaceBlockContents(const Document& document)
{
    checkReadCancellation();
    ReadResult result;
    if (!document.ok) {
        result.error = document.error;
        return result;
    }
    const Pairs& pairs = document.pairs;
    const DxfSectionRanges s = findSections(pairs);
    const Tables tables = parseAllTables(pairs, s);
    const BlockMap blocks = parseBlockDefinitions(pairs, s);
    result.ok = true;
    if (!blocks.isEmpty() && s.entitiesBegin >= 0) {
        QSet<QString> seen;
        QList<InsertInfo> inserts;
        int i = s.entitiesBegin;
        collectInserts(pairs, i, s.entitiesEnd, QString(), seen, inserts, true);
        BlockParseCache cache;
        for (const InsertInfo& insert : std::as_const(inserts))
            expandBlockInsert(insert, blocks, tables.styles, tables.layers, result, cache, 0);
    }
    resolveAll(tables.layers, result);
    return result;
}

Reader::ReadResult Reader::readModelSpaceBlockContents(const QString& path)
{
    checkReadCancellation();
    return readModelSpaceBlockContents(readDocument(path, nullptr));
}

} // namespace Corva
