#pragma once

#include <QStringList>

namespace Corva {

class Lot;
struct LinderoInfo;

// Vertex ids of the ring path a stored lindero covers. Normally the path from `start_id` to
// `end_id` in ring order; when the lindero was built the other way round (its `tramos` count
// matches the complementary path and not this one, or its `distancia` is closer to the
// complementary path's measured length) the path from `end_id` to `start_id` in ring order.
QStringList linderoPathIds(const Lot& lot, const LinderoInfo& lindero);

} // namespace Corva
