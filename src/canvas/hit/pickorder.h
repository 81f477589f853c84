#pragma once

// Ordering of point-pick candidates. Hit distances are world units; a negative distance marks a
// point inside a filled area and ranks after every edge hit. Two distances count as equal when
// they agree to a thousandth of a screen pixel; the key that decides this is a 64-bit integer,
// since world distances times a view scale times 1000 overflow 32 bits at far zoom levels (and
// UTM-sized distances at close zoom), and an infinite or NaN distance gets the largest key before
// any rounding happens (rounding infinity is undefined behaviour).

#include <QHash>
#include <QList>

#include <cstdint>

namespace Corva {

// round(d · scale · 1000) as a 64-bit key; negative (inside), infinite, NaN or too large
// distances give INT64_MAX, so they sort after every finite edge distance.
std::int64_t pickDistanceKey(double distance, double scale);

// A press tolerance of `pixels` in world units at `scale`: pixels / max(1e-9, scale), or with
// CORVANTIS_DISABLE_FAR_ZOOM_PICK_TOLERANCE set pixels / max(1, scale), so that it stops growing
// once the view is zoomed out below one pixel per unit.
double farZoomPickTolerance(double pixels, double scale);
double farZoomPickTolerance(double pixels, double scale, bool farZoomDisabled);

// Records distance d for entity i: taken when i has none yet, or when d ≥ 0 and the stored
// distance is negative or greater. An inside mark (d < 0) never replaces a stored distance.
void recordPickDistance(QHash<int, double>& best, int index, double distance);

// The indices of `best` in pick order: smaller key first, equal keys put the higher index first
// (the entity drawn later, on top). Stable and independent of hash order.
QList<int> orderedPickIndices(const QHash<int, double>& best, double scale);

} // namespace Corva
