#include "canvas/preview/transformpreviewstate.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

constexpr double kPi = 3.141592653589793;

bool moved(const QPointF& current, const QPointF& base)
{
    return std::abs(current.x() - base.x()) > 1e-9 || std::abs(current.y() - base.y()) > 1e-9;
}

QPointF rotated(const QPointF& p, const QPointF& c, double degrees)
{
    const double theta = degrees * kPi / 180.0;
    const double cs = std::cos(theta);
    const double sn = std::sin(theta);
    const double x = p.x() - c.x();
    const double y = p.y() - c.y();
    return QPointF(c.x() + x * cs - y * sn, c.y() + x * sn + y * cs);
}

std::optional<double> parseTyped(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(
        QString(text).replace(QLatin1Char(','), QLatin1Char('.')).trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

} // namespace

bool TransformPreviewState::setToolMode(int mode)
{
    const int old = toolMode;
    const bool abandoned = (old == kMove || old == kCopy) && move.stage == 1 && mode != kMove &&
                           mode != kCopy;
    toolMode = mode;
    move = MoveState();
    rotate.stage = 0;
    rotate.typedText.clear();
    scale = ScaleState();
    align.sources.clear();
    align.destinations.clear();
    align.liveValid = false;
    align.pairsComplete = false;
    if (old == kCopy || mode == kCopy) {
        clearCopySource();
    }
    return abandoned;
}

bool TransformPreviewState::hasExplicitEntitySelection(const Selection& selection)
{
    if (!selection.manualReference.isEmpty()) {
        return true;
    }
    if (!selection.sets) {
        return false;
    }
    const CanvasSelectionState& s = *selection.sets;
    return !s.lots.selected.isEmpty() || !s.baseGeometries.selected.isEmpty() ||
           !s.polylines.selected.isEmpty() || !s.projectTexts.selected.isEmpty() ||
           !s.dimensions.selected.isEmpty() || !s.surveyPoints.isEmpty() ||
           !s.supportPointCallouts.isEmpty();
}

bool TransformPreviewState::hasEntitySelection(const Selection& selection)
{
    if (hasExplicitEntitySelection(selection)) {
        return true;
    }
    if (!selection.sets) {
        return false;
    }
    const CanvasSelectionState& s = *selection.sets;
    return s.lots.active >= 0 || s.baseGeometries.active >= 0 || s.polylines.active >= 0 ||
           s.projectTexts.active >= 0 || s.dimensions.active >= 0;
}

bool TransformPreviewState::hasSimilaritySelection(const Selection& selection)
{
    if (!selection.sets) {
        return false;
    }
    const CanvasSelectionState& s = *selection.sets;
    return !s.lots.selected.isEmpty() || !s.surveyPoints.isEmpty() ||
           !s.polylines.selected.isEmpty() || !s.baseGeometries.selected.isEmpty() ||
           !s.projectTexts.selected.isEmpty() || !s.supportPointCallouts.isEmpty();
}

bool TransformPreviewState::hasActiveMovePreview(const Selection& selection) const
{
    return toolMode == kMove && move.stage == 1 && moved(move.current, move.base) &&
           hasEntitySelection(selection);
}

QPointF TransformPreviewState::movePreviewDelta(const Selection& selection) const
{
    return hasActiveMovePreview(selection) ? move.current - move.base : QPointF(0, 0);
}

bool TransformPreviewState::hasActiveCopyPreview(const Selection& selection) const
{
    return toolMode == kCopy && move.stage == 1 && moved(move.current, move.base) &&
           (!copySourceEmpty() || hasEntitySelection(selection));
}

QPointF TransformPreviewState::copyPreviewDelta(const Selection& selection) const
{
    return hasActiveCopyPreview(selection) ? move.current - move.base : QPointF(0, 0);
}

bool TransformPreviewState::hasActiveRotatePreview(const Selection& selection) const
{
    return toolMode == kRotate && rotate.stage == 1 && std::abs(rotate.angle) > 0.01 &&
           hasSimilaritySelection(selection);
}

QPointF TransformPreviewState::rotatePreviewPoint(const Selection& selection,
                                                  const QPointF& p) const
{
    return hasActiveRotatePreview(selection) ? rotated(p, rotate.centre, rotate.angle) : p;
}

bool TransformPreviewState::hasActiveScalePreview(const Selection& selection) const
{
    return toolMode == kScale && scale.stage == 1 && std::abs(scale.factor - 1.0) > 1e-6 &&
           scale.factor > 1e-9 && hasSimilaritySelection(selection);
}

QPointF TransformPreviewState::scalePreviewPoint(const Selection& selection,
                                                 const QPointF& p) const
{
    return hasActiveScalePreview(selection) ? scale.base + (p - scale.base) * scale.factor : p;
}

std::optional<TransformPreviewState::AlignTransform>
TransformPreviewState::currentAlignTransform() const
{
    if (toolMode != kAlign || align.sources.isEmpty() ||
        (align.destinations.isEmpty() && !align.liveValid)) {
        return std::nullopt;
    }
    AlignTransform t;
    t.sourceAnchor = align.sources.constFirst();
    t.destinationAnchor =
        align.destinations.isEmpty() ? align.live : align.destinations.constFirst();
    if (align.sources.size() >= 2) {
        const QPointF source = align.sources.at(1) - align.sources.at(0);
        QPointF destination = source;
        if (align.destinations.size() >= 2) {
            destination = align.destinations.at(1) - align.destinations.at(0);
        } else if (align.destinations.size() == 1 && align.liveValid) {
            destination = align.live - align.destinations.at(0);
        }
        if (std::hypot(source.x(), source.y()) > 1e-9 &&
            std::hypot(destination.x(), destination.y()) > 1e-9) {
            t.angle = (std::atan2(destination.y(), destination.x()) -
                       std::atan2(source.y(), source.x())) *
                      180.0 / std::acos(-1.0);
        }
    }
    // The preview never scales, whatever the final request asks.
    t.scale = 1.0;
    return t;
}

bool TransformPreviewState::hasActiveAlignPreview(const Selection& selection) const
{
    const std::optional<AlignTransform> t = currentAlignTransform();
    if (!t) {
        return false;
    }
    const bool identity = !moved(t->destinationAnchor, t->sourceAnchor) &&
                          std::abs(t->angle) <= 0.01 && std::abs(t->scale - 1.0) <= 1e-6;
    return !identity && hasSimilaritySelection(selection);
}

QPointF TransformPreviewState::alignPreviewPoint(const QPointF& p) const
{
    const std::optional<AlignTransform> t = currentAlignTransform();
    if (!t) {
        return p;
    }
    const QPointF r = rotated(p - t->sourceAnchor, QPointF(0, 0), t->angle);
    return t->destinationAnchor + t->scale * r;
}

bool TransformPreviewState::pickCopySource(std::optional<QPair<int, int>> firstCandidate)
{
    clearCopySource();
    if (!firstCandidate) {
        return false;
    }
    const std::optional<OverlapCandidateKind> kind =
        overlapCandidateKindFromInt(firstCandidate->first);
    const int index = firstCandidate->second;
    if (!kind || index < 0) {
        return false;
    }
    const CopySourceKind target = toCopySourceKind(toEntityKind(*kind));
    copySource[std::size_t(int(target))].insert(index);
    return true;
}

void TransformPreviewState::clearCopySource()
{
    for (QSet<int>& set : copySource) {
        set.clear();
    }
}

QList<int> TransformPreviewState::copySourceLotIndices() const
{
    const QSet<int>& lots = copySource[std::size_t(int(CopySourceKind::Lot))];
    QList<int> list(lots.cbegin(), lots.cend());
    std::sort(list.begin(), list.end());
    return list;
}

bool TransformPreviewState::copySourceEmpty() const
{
    return std::all_of(copySource.cbegin(), copySource.cend(),
                       [](const QSet<int>& set) { return set.isEmpty(); });
}

void TransformPreviewState::beginMoveFromBase(const QPointF& base, const QPointF& current)
{
    setToolMode(kMove);
    move.base = base;
    move.current = current;
    move.stage = 1;
}

void TransformPreviewState::updateMoveCurrent(const QPointF& snappedCursor, bool orthoOrShift,
                                              int snapKind)
{
    if (move.stage != 1) {
        return;
    }
    QPointF current = snappedCursor;
    if (orthoOrShift && snapKind < 2) {
        const QPointF d = current - move.base;
        if (std::abs(d.x()) >= std::abs(d.y())) {
            current.setY(move.base.y());
        } else {
            current.setX(move.base.x());
        }
    }
    move.current = current;
}

void TransformPreviewState::updateRotateCursor(const QPointF& cursor)
{
    if (rotate.stage != 1 || !rotate.typedText.isEmpty()) {
        return;
    }
    const QPointF d = cursor - rotate.centre;
    rotate.angle = std::atan2(d.y(), d.x()) * 180.0 / kPi;
}

void TransformPreviewState::updateScaleCursor(const QPointF& cursor)
{
    if (scale.stage != 1 || !scale.typedText.isEmpty()) {
        return;
    }
    scale.reference = cursor;
    const double distance =
        std::hypot(cursor.x() - scale.base.x(), cursor.y() - scale.base.y());
    scale.factor = distance < 1e-9 ? 0.0 : distance;
}

double TransformPreviewState::scaleRequestFactor(const QPointF& click) const
{
    const std::optional<double> typed = parseTyped(scale.typedText);
    if (typed && *typed > 1e-9) {
        return *typed;
    }
    return std::hypot(click.x() - scale.base.x(), click.y() - scale.base.y());
}

double TransformPreviewState::rotateRequestAngle(const QPointF& click) const
{
    if (const std::optional<double> typed = parseTyped(rotate.typedText)) {
        return *typed;
    }
    return std::atan2(click.y() - rotate.centre.y(), click.x() - rotate.centre.x()) * 180.0 /
           kPi;
}

void TransformPreviewState::alignClick(const QPointF& point)
{
    if (align.pairsComplete) {
        return;
    }
    if (align.sources.size() == align.destinations.size()) {
        if (align.sources.size() >= 2) {
            return;
        }
        align.sources.append(point);
    } else {
        align.destinations.append(point);
        if (align.destinations.size() >= 2) {
            align.pairsComplete = true;
        }
    }
    align.live = point;
    align.liveValid = true;
}

void TransformPreviewState::alignCursor(const QPointF& cursor)
{
    if (align.sources.size() != align.destinations.size() && !align.pairsComplete) {
        align.live = cursor;
        align.liveValid = true;
    }
}

bool TransformPreviewState::alignRequestScales() const
{
    if (align.sources.size() < 2 || align.destinations.size() < 2) {
        return false;
    }
    const QString answer = align.typedText.trimmed().toLower();
    return answer == QLatin1String("s") || answer == QLatin1String("y");
}

} // namespace Corva
