#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/template/nativetemplatedxfreader.h"

#include <algorithm>

namespace Corva {

using namespace NativeDxfReader;
using namespace NativeDxfReader::detail;

NativeTemplateDxfReader::BlockParseCache::BlockParseCache()
    : enabled(!qEnvironmentVariableIsSet("CORVANTIS_DISABLE_BLOCK_PARSE_CACHE"))
{
}

bool NativeTemplateDxfReader::isDynamicTemplateBlock(const QString& name)
{
    const QString key = name.trimmed().toUpper();
    return key == QLatin1String("ROTULO_PRINCIPAL") || key == QLatin1String("BLOQUE_ESCALA_P")
        || key == QLatin1String("BLOQUE_ESCALA_U");
}

NativeTemplateDxfReader::BlockMap
NativeTemplateDxfReader::parseBlockDefinitions(const QList<GroupPair>& pairs,
                                               const DxfSectionRanges& sections)
{
    BlockMap blocks;
    if (sections.blocksBegin < 0)
        return blocks;
    const int n = int(pairs.size());

    QHash<QString, quint64> sortKeys;
    {
        const int end = sections.objectsEnd < 0 ? 0 : std::min(sections.objectsEnd, n);
        bool inTable = false;
        QString pending;
        for (int i = std::max(sections.objectsBegin, 0); i < end; ++i) {
            if ((i & 1023) == 0)
                checkReadCancellation();
            const GroupPair& p = pairs.at(i);
            if (p.code == 0) {
                inTable = isKeyword(p.value, QLatin1String("SORTENTSTABLE"));
                pending.clear();
            } else if (inTable && p.code == 331) {
                pending = ownedDxfString(p.value).trimmed().toUpper();
            } else if (inTable && p.code == 5 && !pending.isEmpty()) {
                bool ok = false;
                const quint64 v = dxfHandleSortValue(p.value, &ok);
                if (ok)
                    sortKeys.insert(pending, v == 0 ? ~quint64(0) : v);
                pending.clear();
            }
        }
    }

    const int end = std::min(sections.blocksEnd < 0 ? n : sections.blocksEnd, n);
    int i = sections.blocksBegin;
    while (i < end) {
        checkReadCancellation();
        if (!isCode0(pairs, i, QLatin1String("BLOCK"))) {
            ++i;
            continue;
        }
        BlockDefinition def;
        int k = i + 1;
        for (; k < end && pairs.at(k).code != 0; ++k) {
            const GroupPair& p = pairs.at(k);
            if (p.code == 2 && def.name.isEmpty())
                def.name = ownedDxfString(p.value);
            else if (p.code == 10)
                def.basePoint.x = dxfDouble(p.value);
            else if (p.code == 20)
                def.basePoint.y = dxfDouble(p.value);
            else if (p.code == 30)
                def.basePoint.z = dxfDouble(p.value);
        }
        i = k;
        while (i < end) {
            checkReadCancellation();
            const GroupPair& p = pairs.at(i);
            if (isKeyword(p.value, QLatin1String("ENDBLK"))) {
                i = nextCode0(pairs, i + 1);
                break;
            }
            BlockEntity entity;
            entity.type = upperName(p.value);
            int stop = nextCode0(pairs, i + 1);
            if (entity.type == QLatin1String("POLYLINE")) {
                int s = i + 1;
                while (s < end && !isCode0(pairs, s, QLatin1String("SEQEND")))
                    ++s;
                stop = s < end ? std::min(nextCode0(pairs, s + 1), end) : end;
            }
            stop = std::min(stop, end);
            if (!entity.type.isEmpty()) {
                entity.pairs.reserve(stop - i - 1);
                for (int q = i + 1; q < stop; ++q)
                    entity.pairs.append(
                        GroupPair{pairs.at(q).code, ownedDxfString(pairs.at(q).value)});
                def.entities.append(std::move(entity));
            }
            i = stop;
        }
        auto handleOf = [](const BlockEntity& e) {
            for (const GroupPair& p : e.pairs)
                if (p.code == 5)
                    return p.value.trimmed().toUpper();
            return QString();
        };
        bool sorted = false;
        for (const BlockEntity& e : def.entities)
            if (sortKeys.contains(handleOf(e))) {
                sorted = true;
                break;
            }
        if (sorted) {
            QList<QPair<quint64, BlockEntity>> keyed;
            for (BlockEntity& e : def.entities) {
                const QString h = handleOf(e);
                const quint64 key = sortKeys.contains(h) ? sortKeys.value(h)
                                                         : dxfHandleSortValue(h, nullptr);
                keyed.append({key, std::move(e)});
            }
            std::stable_sort(keyed.begin(), keyed.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            def.entities.clear();
            for (auto& k2 : keyed)
                def.entities.append(std::move(k2.second));
        }
        const QString key = def.name.trimmed().toUpper();
        if (!key.isEmpty())
            blocks.insert(key, std::move(def));
    }
    return blocks;
}

QStringList NativeTemplateDxfReader::listDxfBlocks(const Document& document, QString* error)
{
    checkReadCancellation();
    if (error)
        *error = document.error;
    if (!document.ok)
        return {};
    const BlockMap blocks = parseBlockDefinitions(document.pairs, findSections(document.pairs));
    QStringList names;
    for (const BlockDefinition& def : blocks)
        if (!def.name.startsWith(QLatin1Char('*')) && !def.entities.isEmpty())
            names.append(def.name);
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

QStringList NativeTemplateDxfReader::listDxfBlocks(const QString& path, QString* error)
{
    return listDxfBlocks(readDocument(path, nullptr), error);
}

} // namespace Corva
