#include "dxf/read/dxfreadinternal.h"

#include <algorithm>

namespace Corva::NativeDxfReader {

using namespace detail;

QHash<QString, QString> parseSortEntsTableHandles(const Pairs& pairs)
{
    QHash<QString, QString> map;
    const int n = int(pairs.size());
    int i = 0;
    while (i < n) {
        if (!isCode0(pairs, i, QLatin1String("SORTENTSTABLE"))) {
            ++i;
            continue;
        }
        bool inTable = false;
        QString pending;
        int k = i + 1;
        for (; k < n && pairs.at(k).code != 0; ++k) {
            checkReadCancellation();
            const GroupPair& p = pairs.at(k);
            if (!inTable) {
                inTable = p.code == 100 && isKeyword(p.value, QLatin1String("AcDbSortentsTable"));
                continue;
            }
            if (p.code == 331) {
                pending = ownedDxfString(p.value).trimmed().toUpper();
            } else if (p.code == 5 && !pending.isEmpty()) {
                const QString sortHandle = ownedDxfString(p.value).trimmed().toUpper();
                if (!sortHandle.isEmpty())
                    map.insert(pending, sortHandle);
                pending.clear();
            }
        }
        i = k;
    }
    return map;
}

namespace {

template<typename Record>
void applyTo(QList<Record>& list, const QHash<QString, QString>& map)
{
    for (Record& r : list) {
        const auto it = map.constFind(r.handle.trimmed().toUpper());
        if (it != map.cend())
            r.drawOrderHandle = it.value();
    }
    std::stable_sort(list.begin(), list.end(), [](const Record& a, const Record& b) {
        return importedDxfEntityOrderLess(a.drawOrderHandle, a.order, b.drawOrderHandle,
                                          b.order);
    });
}

} // namespace

void applySortEntsDrawOrder(ReadResult& result, const QHash<QString, QString>& map)
{
    if (map.isEmpty())
        return;
    for (auto& list : result.polygonsByLayer)
        applyTo(list, map);
    applyTo(result.openGeometries, map);
    applyTo(result.texts, map);
}

} // namespace Corva::NativeDxfReader
