#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/template/nativetemplatedxfreader.h"
#include "dxf/read/template/templatetables.h"

namespace Corva {

using namespace NativeDxfReader;
using namespace NativeDxfReader::detail;
using Reader = NativeTemplateDxfReader;

namespace {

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
    const TemplateTables tables = parseTemplateTables(pairs, s);
    const QString target =
        resolveTargetOwnerHandle(pairs, s.objectsBegin, layoutName, tables.blockRecords);
    const BlockMap blocks = parseBlockDefinitions(pairs, s);
    if (blocks.isEmpty())
        return result;
    QSet<QString> seen;
    QList<InsertInfo> inserts;
    paperSpaceWalk(pairs, s, [&](int begin, int end) {
        int i = begin;
        collectInserts(pairs, i, end, target, seen, inserts, false);
    });
    BlockParseCache cache;
    cache.limitToInput(pairs.size());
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
    const TemplateTables tables = parseTemplateTables(pairs, s);
    copyLayersToResult(tables.layers, result);
    for (auto it = tables.layers.cbegin(); it != tables.layers.cend(); ++it)
        result.layers[it.key()].linetype = it->linetype;
    InsertInfo top;
    top.blockName = blockName;
    BlockParseCache cache;
    cache.limitToInput(pairs.size());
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
    const TemplateTables tables = parseTemplateTables(pairs, s);
    const BlockMap blocks = parseBlockDefinitions(pairs, s);
    result.ok = true;
    if (!blocks.isEmpty() && s.entitiesBegin >= 0) {
        QSet<QString> seen;
        QList<InsertInfo> inserts;
        int i = s.entitiesBegin;
        collectInserts(pairs, i, s.entitiesEnd, QString(), seen, inserts, true);
        BlockParseCache cache;
    cache.limitToInput(pairs.size());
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
