#pragma once

#include <QJsonObject>

namespace Corva {

class Lot;

// The hatch object of a lot's fill with the lot's ring as its boundary. A lot's fill always
// follows its ring: "paths" stored in the lot's hatch object are not used.
class LotHatch
{
public:
    // With a hatch pattern: the pattern object with "paths" replaced by one closed path of the
    // ring, mapped into the hatch's local frame (the inverse of its "transform"; bulges negated
    // when that inverse mirrors). A non-invertible transform returns the object as stored.
    // Without one: a solid hatch of the ring.
    static QJsonObject data(const Lot& lot);
};

} // namespace Corva
