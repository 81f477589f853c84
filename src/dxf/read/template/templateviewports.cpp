#include "dxf/read/dxfreadinternal.h"
#include "dxf/read/template/nativetemplatedxfreader.h"
#include "dxf/read/template/templatetables.h"


namespace Corva {

using namespace NativeDxfReader;
using namespace NativeDxfReader::detail;
using Reader = NativeTemplateDxfReader;

namespace {

struct ClipCircle
{
    double x = 0.0;
    double y = 0.0;
    double radius = 0.0;
};

bool belongs(const Pairs& pairs, int first, int end, const QString& target)
{
    if (!target.isEmpty())
        return entityOwnerHandle(pairs, first, end) == target;
    return entityRangeHasPaperSpaceFlag(pairs, first, end);
}

// Calls `visit` with the pair range of every entity of the given kind in [begin, end).
void forEntities(const Pairs& pairs, int begin, int end, QLatin1String kind,
                 const std::function<void(int, int)>& visit)
{
    int i = begin;
    while (i < end) {
        const GroupPair& p = pairs.at(i);
        if (p.code != 0) {
            ++i;
            continue;
        }
        if (isKeyword(p.value, QLatin1String("ENDSEC")) || isKeyword(p.value, QLatin1String("ENDBLK")))
            return;
        const int stop = std::min(nextCode0(pairs, i + 1), end);
        if (isKeyword(p.value, kind))
            visit(i + 1, stop);
        i = stop;
    }
}

} // namespace

QList<Reader::PaperSpaceViewportInfo> Reader::readLayoutViewports(const Document& document,
                                                                  const QString& layoutName)
{
    checkReadCancellation();
    QList<PaperSpaceViewportInfo> out;
    if (!document.ok)
        return out;
    const Pairs& pairs = document.pairs;
    const DxfSectionRanges s = findSections(pairs);
    const TemplateTables tables = parseTemplateTables(pairs, s);
    const QString target =
        resolveTargetOwnerHandle(pairs, s.objectsBegin, layoutName, tables.blockRecords);

    QHash<QString, ClipCircle> circles;
    paperSpaceWalk(pairs, s, [&](int begin, int end) {
        forEntities(pairs, begin, end, QLatin1String("CIRCLE"), [&](int first, int stop) {
            if (!belongs(pairs, first, stop, target))
                return;
            QString handle;
            ClipCircle c;
            for (int k = first; k < stop; ++k) {
                const GroupPair& q = pairs.at(k);
                if (q.code == 5)
                    handle = ownedDxfString(q.value).trimmed().toUpper();
                else if (q.code == 10)
                    c.x = dxfDouble(q.value);
                else if (q.code == 20)
                    c.y = dxfDouble(q.value);
                else if (q.code == 40)
                    c.radius = std::abs(dxfDouble(q.value));
            }
            if (!handle.isEmpty() && c.radius > 1e-9 && dxfSane(c.radius))
                circles.insert(handle, c);
        });
    });

    QSet<QString> seen;
    paperSpaceWalk(pairs, s, [&](int begin, int end) {
        forEntities(pairs, begin, end, QLatin1String("VIEWPORT"), [&](int first, int stop) {
            if (!belongs(pairs, first, stop, target))
                return;
            PaperSpaceViewportInfo v;
            for (int k = first; k < stop; ++k) {
                const GroupPair& q = pairs.at(k);
                bool ok = false;
                switch (q.code) {
                case 5: v.handle = ownedDxfString(q.value).trimmed().toUpper(); break;
                case 8: v.layer = ownedDxfString(q.value).trimmed(); break;
                case 10: v.centerX = dxfDouble(q.value); break;
                case 20: v.centerY = dxfDouble(q.value); break;
                case 40: v.width = std::abs(dxfDouble(q.value)); break;
                case 41: v.height = std::abs(dxfDouble(q.value)); break;
                case 62: {
                    const int c = dxfInt(q.value, &ok);
                    v.color = (!ok || c == 0) ? -2 : c;
                    break;
                }
                case 420: v.trueColor = dxfInt(q.value); break;
                case 68: {
                    const int on = dxfInt(q.value, &ok);
                    v.on = ok && on != 0;
                    break;
                }
                case 69: v.viewportId = dxfInt(q.value); break;
                case 331: v.frozenLayerHandles.append(ownedDxfString(q.value).trimmed().toUpper()); break;
                case 340: v.clipBoundaryHandle = ownedDxfString(q.value).trimmed().toUpper(); break;
                default: break;
                }
            }
            if (v.layer.isEmpty())
                v.layer = QStringLiteral("0");
            // Corrupt sizes drop the viewport like sizes that are too small.
            if (!(v.width > 1e-6 && v.height > 1e-6 && dxfSane(v.width) && dxfSane(v.height)
                  && dxfSane(v.centerX) && dxfSane(v.centerY)))
                return;
            const auto circle = circles.constFind(v.clipBoundaryHandle);
            if (!v.clipBoundaryHandle.isEmpty() && circle != circles.cend()) {
                v.clipShape = QStringLiteral("circular");
                v.centerX = circle->x;
                v.centerY = circle->y;
                v.width = v.height = 2 * circle->radius;
            }
            const QString key = !v.handle.isEmpty()
                ? v.handle
                : QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(v.clipShape.trimmed().toLower(), v.layer.trimmed().toUpper())
                      .arg(v.centerX, 0, 'f', 6)
                      .arg(v.centerY, 0, 'f', 6)
                      .arg(v.width, 0, 'f', 6)
                      .arg(v.height, 0, 'f', 6);
            if (seen.contains(key))
                return;
            seen.insert(key);
            out.append(v);
        });
    });

    QHash<QString, QString> layerByHandle;
    for (auto it = tables.layers.cbegin(); it != tables.layers.cend(); ++it)
        if (!it->handle.isEmpty())
            layerByHandle.insert(it->handle, it.key());
    for (PaperSpaceViewportInfo& v : out)
        for (const QString& h : std::as_const(v.frozenLayerHandles)) {
            const auto it = layerByHandle.constFind(h);
            if (it != layerByHandle.cend() && !v.frozenLayers.contains(it.value()))
                v.frozenLayers.append(it.value());
        }
    return out;
}

QList<Reader::PaperSpaceViewportInfo> Reader::readLayoutViewports(const QString& path,
                                                                  const QString& layoutName)
{
    return readLayoutViewports(readDocument(path, nullptr), layoutName);
}

} // namespace Corva
