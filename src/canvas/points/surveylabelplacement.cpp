#include "canvas/points/surveylabelplacement.h"

#include "cad/kit/survey/surveypointstyle.h"
#include "model/entities/surveypoint.h"

#include <QSet>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr int kSlotDx[8] = {0, 1, 1, 1, 0, -1, -1, -1};
constexpr int kSlotDy[8] = {1, 1, 0, -1, -1, -1, 0, 1};

bool validSlot(int slot)
{
    return slot >= 0 && slot <= 7;
}

QRectF grownBox(const SurveyLabelCandidate& c, int slot)
{
    return surveyGroupLabelWorldRect(c.anchor, c.manual, c.centroidOffset, c.manualOffset, slot, c.gap, c.width,
                                     c.height)
        .adjusted(-c.margin, -c.margin, c.margin, c.margin);
}

QString keyPart(double v)
{
    const double micro = v / 1e-6;
    if (std::isnan(micro))
        return QStringLiteral("nan");
    if (std::isinf(micro))
        return micro > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    const double r = std::round(micro); // half away from zero
    if (std::abs(r) < 9.2e18)
        return QString::number(static_cast<qint64>(r));
    return QString::number(r, 'f', 0);
}

} // namespace

QPointF surveyLabelSlotDirection(int slot)
{
    const int k = std::clamp(slot, 0, 7);
    return QPointF(kSlotDx[k], kSlotDy[k]);
}

Qt::Alignment surveyLabelSlotAlignment(int slot)
{
    if (slot > 7)
        return Qt::AlignRight | Qt::AlignVCenter;
    const int k = std::max(slot, 0);
    if (kSlotDx[k] > 0)
        return Qt::AlignLeft | Qt::AlignVCenter;
    if (kSlotDx[k] < 0)
        return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignHCenter | Qt::AlignVCenter;
}

QRectF surveyGroupLabelWorldRect(const QPointF& anchor, bool manual, const QPointF& centroidOffset,
                                 const QPointF& manualOffset, int slot, double gap, double width, double height,
                                 Qt::Alignment* alignment)
{
    QPointF point;
    Qt::Alignment align = Qt::AlignHCenter | Qt::AlignVCenter;
    if (manual) {
        point = anchor + centroidOffset + manualOffset;
    } else {
        point = anchor + gap * surveyLabelSlotDirection(slot);
        align = surveyLabelSlotAlignment(slot);
    }
    if (alignment)
        *alignment = align;
    double left = point.x() - width / 2.0;
    if (align & Qt::AlignLeft)
        left = point.x();
    else if (align & Qt::AlignRight)
        left = point.x() - width;
    return QRectF(left, point.y() - height / 2.0, width, height).normalized();
}

SurveyLabelPlacementResult placeSurveyLabels(const QList<SurveyLabelCandidate>& candidates,
                                             QHash<QString, int>& slotMemo, QHash<QString, int>& groupSlotMemo,
                                             bool remember, double defaultTextHeight)
{
    SurveyLabelPlacementResult out;
    out.chosenSlots.resize(candidates.size());
    QList<std::pair<QString, int>> seededAssignments;
    QList<int> pending;
    auto recordGroupSlot = [&](const SurveyLabelCandidate& c, int slot) {
        for (int m = 0; m < c.memberIds.size(); ++m) {
            groupSlotMemo[c.memberIds[m]] = slot;
            if (c.memberGroupSlots.value(m, -1) != slot)
                out.groupSlotAssignments.append({c.memberIds[m], slot});
        }
    };
    for (int i = 0; i < candidates.size(); ++i) {
        const SurveyLabelCandidate& c = candidates[i];
        int slot = -1;
        int seed = -1;
        if (validSlot(c.storedSlot)) {
            slot = seed = c.storedSlot;
        } else if (const auto it = slotMemo.constFind(c.firstId); it != slotMemo.cend()) {
            slot = seed = it.value();
            if (remember && seed >= 0 && !c.manual)
                seededAssignments.append({c.firstId, seed});
        }
        out.chosenSlots[i] = slot;
        if (!c.manual && slot < 0)
            pending.append(i);
        if (remember && seed >= 0 && !c.manual)
            recordGroupSlot(c, seed);
    }
    if (pending.isEmpty()) {
        out.slotAssignments = seededAssignments;
        return out;
    }
    if (!remember) {
        for (int i : std::as_const(pending))
            out.chosenSlots[i] = 0;
        return out;
    }
    PlacedRectIndex placed(std::max(std::max(defaultTextHeight, 0.01) * 12.0, 0.5));
    const QSet<int> pendingSet(pending.cbegin(), pending.cend());
    for (int i = 0; i < candidates.size(); ++i)
        if (!pendingSet.contains(i) && candidates[i].hasText)
            placed.append(grownBox(candidates[i], out.chosenSlots[i]));
    QList<std::pair<QString, int>> placements;
    for (int i : std::as_const(pending)) {
        const SurveyLabelCandidate& c = candidates[i];
        if (!c.hasText) {
            out.chosenSlots[i] = 0;
            continue;
        }
        int slot = -1;
        if (validSlot(c.storedGroupSlot))
            slot = c.storedGroupSlot;
        else if (const int memo = groupSlotMemo.value(c.firstId, -1); validSlot(memo))
            slot = memo;
        if (slot < 0) {
            for (int k = 0; k < 8 && slot < 0; ++k)
                if (!placed.intersectsAny(grownBox(c, k)))
                    slot = k;
            if (slot < 0)
                slot = 0;
        }
        placed.append(grownBox(c, slot));
        out.chosenSlots[i] = slot;
        slotMemo[c.firstId] = slot;
        placements.append({c.firstId, slot});
        recordGroupSlot(c, slot);
    }
    out.slotAssignments = placements + seededAssignments;
    return out;
}

QString surveyPointCoordinateKey(double x, double y)
{
    return QStringLiteral("%1:%2").arg(keyPart(x), keyPart(y));
}

int nearestSurveyPoint(const QList<SurveyPoint>& points, const QPointF& world, double tolerance, bool prefilter,
                       const std::function<bool(const SurveyPoint&)>& pickable)
{
    if (!std::isfinite(world.x()) || !std::isfinite(world.y()) || std::isnan(tolerance))
        return -1;
    QSet<QString> seen;
    int best = -1;
    double bestDistance = 0.0;
    for (int i = 0; i < points.size(); ++i) {
        const SurveyPoint& p = points[i];
        const double dx = p.pos.x - world.x(), dy = p.pos.y - world.y();
        if (prefilter && (std::abs(dx) > tolerance + 1e-5 || std::abs(dy) > tolerance + 1e-5))
            continue;
        if (!p.is_visible || (pickable && !pickable(p)))
            continue;
        const QString key = surveyPointCoordinateKey(p.pos.x, p.pos.y);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        const double d = std::hypot(dx, dy);
        if (!std::isfinite(d) || d > tolerance)
            continue;
        if (best < 0 || d < bestDistance) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

} // namespace Corva
