#include "dxf/dxfbridge.h"

#include "dxf/acicolortable.h"
#include "model/entities/dxfleader.h"

#include <QJsonArray>
#include <QSet>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace Corva {

namespace {

using Polygon = DxfBridge::DxfPolygon;

bool usableCoordinate(double v)
{
    return std::isfinite(v) && std::abs(v) <= 1e10;
}

bool usableVertex(const Vertex& v)
{
    return usableCoordinate(v.pos.x) && usableCoordinate(v.pos.y);
}

QString colorText(QRgb rgb)
{
    return QStringLiteral("#%1").arg(uint(rgb & 0xFFFFFFu), 6, 16, QLatin1Char('0')).toLower();
}

// Resolves a leader's annotation text among `texts`: the text with the annotation handle
// nearest to the leader's last vertex moves into the leader JSON.
void resolveLeaderAnnotation(Polygon& geometry, QList<DxfBridge::DxfText>& texts)
{
    QJsonObject leader = geometry.leader;
    const QString handle = leader.value(QLatin1String("annotation_handle")).toString();
    if (handle.isEmpty() || leader.value(QLatin1String("annotation_resolved")).toBool(false))
        return;
    const QList<QPointF> vertices = DxfLeader::vertices(leader);
    if (vertices.isEmpty() || texts.isEmpty())
        return;
    const QPointF last = vertices.last();
    qsizetype best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (qsizetype i = 0; i < texts.size(); ++i) {
        if (texts.at(i).handle != handle)
            continue;
        const double d = std::hypot(texts.at(i).position.x - last.x(),
                                    texts.at(i).position.y - last.y());
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    if (best < 0)
        return;
    const DxfBridge::DxfText text = texts.takeAt(best);

    const QTransform m = DxfLeader::matrix(leader);
    bool invertible = false;
    QTransform inverse = m.inverted(&invertible);
    if (!invertible)
        inverse = QTransform();
    const QPointF local = inverse.map(QPointF(text.position.x, text.position.y));
    const double scale = std::max(std::sqrt(std::abs(m.determinant())), 1e-12);

    leader.insert(QStringLiteral("text"), text.text);
    leader.insert(QStringLiteral("font_family"), text.fontFamily);
    leader.insert(QStringLiteral("text_pos"), QJsonArray{local.x(), local.y()});
    leader.insert(QStringLiteral("text_height"), text.height / scale);
    leader.insert(QStringLiteral("attachment"), text.attachment);
    leader.insert(QStringLiteral("text_rotation"),
                  text.rotation - std::atan2(m.m12(), m.m11()) * 57.29577951308232);
    leader.insert(QStringLiteral("bold"), text.bold);
    leader.insert(QStringLiteral("italic"), text.italic);
    leader.insert(QStringLiteral("annotation_resolved"), true);
    if (text.trueColor >= 0) {
        leader.insert(QStringLiteral("text_color"), colorText(QRgb(text.trueColor)));
    } else if (text.colorAci >= 1 && text.colorAci <= 255) {
        leader.insert(QStringLiteral("text_color_aci"), text.colorAci);
        leader.insert(QStringLiteral("text_color"),
                      text.colorAci == 7 ? QStringLiteral("#000000")
                                         : colorText(kAciColorTable[size_t(text.colorAci)]));
    }
    geometry.leader = leader;
}

// A ring's identity whatever its start vertex and direction: positions quantised to 1e-4,
// started at the smallest position, walked in the direction that gives the smaller sequence.
QByteArray ringKey(const QList<Vertex>& ring)
{
    const qsizetype n = ring.size();
    std::vector<std::pair<qint64, qint64>> q;
    q.reserve(size_t(n));
    for (const Vertex& v : ring)
        q.emplace_back(std::llround(v.pos.x / 0.0001), std::llround(v.pos.y / 0.0001));
    qsizetype s = 0;
    for (qsizetype i = 1; i < n; ++i)
        if (q[size_t(i)] < q[size_t(s)])
            s = i;
    auto at = [&](qsizetype k, bool forward) {
        const qsizetype idx = forward ? (s + k) % n : ((s - k) % n + n) % n;
        return q[size_t(idx)];
    };
    bool forward = true;
    for (qsizetype k = 0; k < n; ++k) {
        const auto f = at(k, true);
        const auto b = at(k, false);
        if (f != b) {
            forward = f < b;
            break;
        }
    }
    QByteArray key;
    key.reserve(n * 16);
    for (qsizetype k = 0; k < n; ++k) {
        const auto p = at(k, forward);
        key.append(reinterpret_cast<const char*>(&p.first), sizeof p.first);
        key.append(reinterpret_cast<const char*>(&p.second), sizeof p.second);
    }
    return key;
}

bool nearPoint(const Vertex& a, const Vertex& b)
{
    return std::abs(a.pos.x - b.pos.x) < 1e-6 && std::abs(a.pos.y - b.pos.y) < 1e-6;
}

// The ring's usable vertices without consecutive repeats and without a last vertex that
// repeats the first. Returns false, leaving `out` empty, when that is the ring itself.
bool cleanedRing(const QList<Vertex>& ring, QList<Vertex>& out)
{
    bool needed = false;
    for (qsizetype i = 0; i < ring.size() && !needed; ++i)
        needed = !usableVertex(ring[i]) || (i > 0 && nearPoint(ring[i], ring[i - 1]));
    if (!needed && ring.size() >= 2 && nearPoint(ring.last(), ring.first()))
        needed = true;
    if (!needed)
        return false;
    out.reserve(ring.size());
    for (const Vertex& v : ring) {
        if (!usableVertex(v))
            continue;
        if (!out.isEmpty() && nearPoint(v, out.last()))
            continue;
        out.append(v);
    }
    if (out.size() >= 2 && nearPoint(out.last(), out.first()))
        out.removeLast();
    return true;
}

QString ringKind(const QString& entityType)
{
    const QString t = entityType.trimmed().toUpper();
    if (t == QLatin1String("VIEWPORT") || t == QLatin1String("HATCH"))
        return t;
    return QStringLiteral("BOUNDARY");
}

} // namespace

bool isSingleVertexEntity(const QString& entityType)
{
    const QString t = entityType.trimmed().toUpper();
    return t == QLatin1String("POINT") || t == QLatin1String("CIRCLE")
        || t == QLatin1String("ARC") || t == QLatin1String("ELLIPSE");
}

quint64 dxfHandleSortValue(const QString& text, bool* ok)
{
    const QString t = text.trimmed();
    quint64 value = 0;
    bool parsed = !t.isEmpty();
    int significant = 0;
    for (QChar c : t) {
        const ushort u = c.toUpper().unicode();
        int digit = -1;
        if (u >= '0' && u <= '9')
            digit = u - '0';
        else if (u >= 'A' && u <= 'F')
            digit = u - 'A' + 10;
        if (digit < 0) {
            parsed = false;
            break;
        }
        if (significant > 0 || digit != 0)
            ++significant;
        if (significant > 16) { // more than 64 bits
            parsed = false;
            break;
        }
        value = (value << 4) | quint64(digit);
    }
    if (!parsed)
        value = 0;
    if (ok)
        *ok = parsed;
    return value;
}

bool importedDxfEntityOrderLess(const QString& sortHandleA, int ordinalA,
                                const QString& sortHandleB, int ordinalB)
{
    const QString a = sortHandleA.trimmed().toUpper();
    const QString b = sortHandleB.trimmed().toUpper();
    if (a.isEmpty() || b.isEmpty()) {
        if (!a.isEmpty())
            return true;
        if (!b.isEmpty())
            return false;
        return ordinalA < ordinalB;
    }
    bool okA = false;
    bool okB = false;
    const quint64 va = dxfHandleSortValue(a, &okA);
    const quint64 vb = dxfHandleSortValue(b, &okB);
    // Handles that read as numbers come before those that do not, so that the mixed
    // number/text rule cannot form a cycle.
    if (okA != okB)
        return okA;
    if (okA && va != vb)
        return va < vb;
    if (a == b)
        return ordinalA < ordinalB;
    return a < b;
}

void DxfBridge::ReadResult::sanitize()
{
    if (!ok)
        return;

    for (Polygon& g : openGeometries)
        if (!g.leader.isEmpty())
            resolveLeaderAnnotation(g, texts);

    duplicatesRemoved = 0;
    QHash<QString, QSet<QByteArray>> seen;
    for (auto it = polygonsByLayer.begin(); it != polygonsByLayer.end();) {
        QList<Polygon>& list = it.value();
        qsizetype keep = 0;
        for (qsizetype i = 0; i < list.size(); ++i) {
            Polygon& g = list[i];
            bool kept = false;
            if (isSingleVertexEntity(g.entityType)) {
                kept = !g.vertices.isEmpty() && usableVertex(g.vertices.first());
            } else if (!g.hatch.isEmpty()) {
                kept = true;
            } else {
                QList<Vertex> cleaned;
                const bool changed = cleanedRing(g.vertices, cleaned);
                const qsizetype count = changed ? cleaned.size() : g.vertices.size();
                if (count > 2) {
                    if (changed)
                        g.vertices = std::move(cleaned);
                    QSet<QByteArray>& keys = seen[ringKind(g.entityType)];
                    const QByteArray key = ringKey(g.vertices);
                    if (keys.contains(key)) {
                        ++duplicatesRemoved;
                    } else {
                        keys.insert(key);
                        kept = true;
                    }
                } else {
                    // Too few distinct usable vertices for a ring: an open geometry with its
                    // vertices as read.
                    g.closed = false;
                    openGeometries.append(std::move(g));
                }
            }
            if (kept) {
                if (keep != i)
                    list[keep] = std::move(g);
                ++keep;
            }
        }
        list.resize(keep);
        if (list.isEmpty())
            it = polygonsByLayer.erase(it);
        else
            ++it;
    }

    QList<Polygon> open;
    open.reserve(openGeometries.size());
    for (Polygon& g : openGeometries) {
        QList<Vertex> usable;
        usable.reserve(g.vertices.size());
        for (const Vertex& v : std::as_const(g.vertices))
            if (usableVertex(v))
                usable.append(v);
        const qsizetype need = isSingleVertexEntity(g.entityType) ? 1 : 2;
        if (usable.size() < need)
            continue;
        if (usable.size() != g.vertices.size())
            g.vertices = std::move(usable);
        open.append(std::move(g));
    }
    openGeometries = std::move(open);
}

QList<DxfBridge::DxfPolygon> DxfBridge::ReadResult::orderedGeometries(bool includeClosed,
                                                                      bool includeOpen) const
{
    QList<Polygon> all;
    if (includeClosed)
        for (const QList<Polygon>& list : polygonsByLayer)
            all.append(list);
    if (includeOpen)
        all.append(openGeometries);
    std::stable_sort(all.begin(), all.end(), [](const Polygon& a, const Polygon& b) {
        return importedDxfEntityOrderLess(a.drawOrderHandle, a.order, b.drawOrderHandle,
                                          b.order);
    });
    return all;
}

} // namespace Corva
