#include "dxf/read/template/templatetables.h"

#include "dxf/read/dxfreadinternal.h"

namespace Corva::NativeDxfReader {

using namespace detail;

TemplateTables parseTemplateTables(const Pairs& pairs, const DxfSectionRanges& s)
{
    TemplateTables t;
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

// Runs `collect` over the ENTITIES section and over every "*Paper_Space" block body.
void paperSpaceWalk(const Pairs& pairs, const DxfSectionRanges& s,
                    const std::function<void(int, int)>& collect)
{
    if (s.entitiesBegin >= 0)
        collect(s.entitiesBegin, std::min(s.entitiesEnd, int(pairs.size())));
    if (s.blocksBegin < 0)
        return;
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
        int endBlk = header;
        while (endBlk < end && !isCode0(pairs, endBlk, QLatin1String("ENDBLK")))
            ++endBlk;
        if (name.startsWith(QLatin1String("*Paper_Space"), Qt::CaseInsensitive))
            collect(header, endBlk);
        i = nextCode0(pairs, endBlk + 1);
    }
}

} // namespace Corva::NativeDxfReader
