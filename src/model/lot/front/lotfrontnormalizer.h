#pragma once

#include "model/lot/front/lotfrontnormalizationoptions.h"
#include "model/lot/front/lotfrontnormalizationresult.h"
#include "model/lot/front/lotfrontstreetassignmentoptions.h"
#include "model/lot/front/lotfrontstreetassignmentresult.h"
#include "model/lot/front/lotfrontstreettext.h"

#include <QList>

namespace Corva {

class Lot;

// Finds the street fronts of lots. `normalize` brings each selected lot into front form: a
// clockwise ring starting at P1, the front running from P1 along consecutive free sides of one
// street, vertices renumbered P1 … Pn and `frente_hacia` naming where the front faces.
// `assignStreetsToNormalizedFronts` then writes the street names onto those fronts and onto side
// streets. Both change the given lots in place; an empty index list selects every lot.
class LotFrontNormalizer
{
public:
    static LotFrontNormalizationResult normalize(QList<Lot>& lots, const QList<int>& selected,
                                                 const QList<LotFrontStreetText>& streetTexts,
                                                 const LotFrontNormalizationOptions& options);

    static LotFrontStreetAssignmentResult
    assignStreetsToNormalizedFronts(QList<Lot>& lots, const QList<int>& selected,
                                    const QList<LotFrontStreetText>& streetTexts,
                                    const LotFrontStreetAssignmentOptions& options);
};

} // namespace Corva
