#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/dxftextdecoding.h"

#include <QFile>

#include <algorithm>

namespace Corva::NativeDxfReader {

using namespace detail;

namespace {

void countEntity(const Pairs& pairs, const QString& name, int start, int end, DxfSummary& s)
{
    if (entityRangeHasPaperSpaceFlag(pairs, start, end))
        return;
    if (name == QLatin1String("TEXT") || name == QLatin1String("MTEXT")) {
        for (int i = start; i < end; ++i)
            if ((pairs.at(i).code == 1 || pairs.at(i).code == 3)
                && !pairs.at(i).value.trimmed().isEmpty()) {
                ++s.textCount;
                return;
            }
        return;
    }
    if (name == QLatin1String("HATCH")) {
        if (!DxfHatch::parse(pairs, start, end).isEmpty())
            ++s.hatchCount;
        return;
    }
    if (isDxfGeometryEntity(name))
        ++s.geometryCount;
}

DxfSummary failedSummary(const QString& message)
{
    DxfSummary s;
    s.error = message;
    return s;
}

} // namespace

DxfSummary scanDxfSummaryFromPairs(const Pairs& pairs)
{
    DxfSummary s;
    s.layoutNames = listLayoutNames(pairs);
    const QSet<QString> flattened = flattenedViewportClipBlockInserts(pairs);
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
        const QString section = pairs.at(i + 1).value.toUpper();
        i += 2;
        const bool entities = section == QLatin1String("ENTITIES");
        const bool blocks = section == QLatin1String("BLOCKS") && !flattened.isEmpty();
        bool counting = false;
        while (i < n) {
            checkReadCancellation();
            const GroupPair& p = pairs.at(i);
            if (p.code != 0) {
                ++i;
                continue;
            }
            if (isKeyword(p.value, QLatin1String("ENDSEC"))) {
                ++i;
                break;
            }
            if (!entities && !blocks) {
                ++i;
                continue;
            }
            const QString name = p.value.toUpper();
            if (blocks && name == QLatin1String("BLOCK")) {
                const int headerEnd = nextCode0(pairs, i + 1);
                QString blockName;
                for (int k = i + 1; k < headerEnd; ++k)
                    if (pairs.at(k).code == 2)
                        blockName = pairs.at(k).value;
                counting = flattened.contains(blockName.toUpper());
                i = headerEnd;
                continue;
            }
            if (blocks && name == QLatin1String("ENDBLK")) {
                counting = false;
                i = nextCode0(pairs, i + 1);
                continue;
            }
            const int start = i + 1;
            const int end = advanceEntityEnd(pairs, start, name);
            if (entities || counting)
                countEntity(pairs, name, start, end, s);
            i = std::max(end, start);
        }
    }
    s.ok = true;
    return s;
}

DxfSummary scanDxfSummary(const Document& document)
{
    if (!document.ok)
        return failedSummary(document.error);
    return scanDxfSummaryFromPairs(document.pairs);
}

DxfSummary scanDxfSummary(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failedSummary(QStringLiteral("Cannot open file: %1").arg(path));
    if (file.size() > kMaxDxfFileBytes)
        return failedSummary(QStringLiteral("File too large: %1").arg(path));
    const QString text = DxfTextDecoding::decode(file.readAll());
    if (text.isEmpty())
        return failedSummary(QStringLiteral("File is empty: %1").arg(path));
    const Pairs pairs = tokenize(text);
    if (pairs.isEmpty())
        return failedSummary(QStringLiteral("No valid DXF group pairs found in: %1").arg(path));
    return scanDxfSummaryFromPairs(pairs);
}

QStringList listLayoutNames(const Pairs& pairs)
{
    const DxfSectionRanges sections = findSections(pairs);
    QStringList names;
    if (sections.objectsBegin >= 0) {
        int i = sections.objectsBegin;
        QList<LayoutInfo> layouts = parseLayoutObjects(pairs, i);
        std::stable_sort(layouts.begin(), layouts.end(),
                         [](const LayoutInfo& a, const LayoutInfo& b) {
                             const qint64 ta = a.tabOrder < 0 ? INT64_MAX : a.tabOrder;
                             const qint64 tb = b.tabOrder < 0 ? INT64_MAX : b.tabOrder;
                             return ta < tb;
                         });
        for (const LayoutInfo& l : layouts)
            if (l.name.compare(QLatin1String("Model"), Qt::CaseInsensitive) != 0)
                names.append(l.name);
        if (!names.isEmpty())
            return names;
    }
    if (sections.entitiesBegin >= 0)
        for (int i = sections.entitiesBegin; i < sections.entitiesEnd; ++i)
            if (pairs.at(i).code == 67 && dxfInt(pairs.at(i).value.trimmed()) == 1)
                return {QStringLiteral("Layout1")};
    return {};
}

QStringList listDxfLayouts(const Document& document, QString* error)
{
    checkReadCancellation();
    if (error)
        *error = document.error;
    return document.ok ? listLayoutNames(document.pairs) : QStringList();
}

QStringList listDxfLayouts(const QString& path, QString* error)
{
    const Document document = readDocument(path, nullptr);
    return listDxfLayouts(document, error);
}

QString entityOwnerHandle(const Pairs& pairs, int first, int end)
{
    QString owner;
    bool inGroup = false;
    end = std::min(end, int(pairs.size()));
    for (int i = std::max(first, 0); i < end; ++i) {
        const GroupPair& p = pairs.at(i);
        if (p.code == 0 || p.code == 100)
            break;
        if (p.code == 102)
            inGroup = p.value.trimmed().startsWith(QLatin1Char('{'));
        else if (p.code == 330 && !inGroup)
            owner = ownedDxfString(p.value.trimmed()).toUpper();
    }
    return owner;
}

void parseEntitiesFiltered(const Pairs& pairs, int& index, const StyleMap& styles,
                           const QString& ownerHandle, ReadResult& result)
{
    EntityContext context(pairs, styles);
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
        if (isKeyword(p.value, QLatin1String("ENDBLK"))) {
            index = nextCode0(pairs, index + 1);
            return;
        }
        const KnownEntity entity = classifyEntity(p.value);
        const int start = index + 1;
        const int end = nextCode0(pairs, start);
        const bool paper = entityRangeHasPaperSpaceFlag(pairs, start, end);
        const QString owner = entityOwnerHandle(pairs, start, end);
        const bool taken = ownerHandle.isEmpty() ? paper : ownerHandle == owner;
        index = start;
        if (!taken || !parseEntityOfKind(entity, pairs, index, context, result))
            index = end;
    }
}

ReadResult readDxfLayout(const Document& document, const QString& layoutName)
{
    checkReadCancellation();
    ReadResult result;
    if (!document.ok) {
        result.error = document.error;
        return result;
    }
    const Pairs& pairs = document.pairs;
    const QHash<QString, QString> drawOrder = parseSortEntsTableHandles(pairs);
    const DxfSectionRanges sections = findSections(pairs);
    StyleMap styles;
    LayerMap layers;
    QMap<QString, QString> blockRecords;
    if (sections.tablesBegin >= 0) {
        int i = sections.tablesBegin;
        while (i < sections.tablesEnd) {
            checkReadCancellation();
            if (isCode0(pairs, i, QLatin1String("TABLE")) && i + 1 < sections.tablesEnd) {
                const QString table = pairs.at(i + 1).value.toUpper();
                i += 2;
                if (table == QLatin1String("STYLE"))
                    styles = parseStyleTable(pairs, i);
                else if (table == QLatin1String("LAYER"))
                    layers = parseLayerTable(pairs, i);
                else if (table == QLatin1String("BLOCK_RECORD"))
                    blockRecords = parseBlockRecordTable(pairs, i);
                else
                    while (i < sections.tablesEnd && !isCode0(pairs, i, QLatin1String("ENDTAB")))
                        ++i;
                continue;
            }
            ++i;
        }
    }
    QString owner;
    if (sections.objectsBegin >= 0) {
        int i = sections.objectsBegin;
        for (const LayoutInfo& l : parseLayoutObjects(pairs, i))
            if (l.name.compare(layoutName, Qt::CaseInsensitive) == 0) {
                owner = l.ownerHandle;
                break;
            }
    }
    if (owner.isEmpty())
        for (auto it = blockRecords.cbegin(); it != blockRecords.cend(); ++it)
            if (it.key().startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive)) {
                owner = it.value();
                break;
            }
    if (sections.entitiesBegin >= 0) {
        int i = sections.entitiesBegin;
        parseEntitiesFiltered(pairs, i, styles, owner, result);
    }
    if (sections.blocksBegin >= 0) {
        int i = sections.blocksBegin;
        const int n = int(pairs.size());
        while (i < n && i < sections.blocksEnd) {
            checkReadCancellation();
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
            if (name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive)) {
                parseEntitiesFiltered(pairs, i, styles, owner, result);
            } else {
                while (i < n && !isCode0(pairs, i, QLatin1String("ENDBLK")))
                    ++i;
                i = nextCode0(pairs, i + 1);
            }
        }
    }
    copyLayersToResult(layers, result);
    resolveByLayer(layers, result);
    applySortEntsDrawOrder(result, drawOrder);
    result.ok = true;
    result.sanitize();
    return result;
}

ReadResult readDxfLayout(const QString& path, const QString& layoutName)
{
    return readDxfLayout(readDocument(path, nullptr), layoutName);
}

} // namespace Corva::NativeDxfReader
