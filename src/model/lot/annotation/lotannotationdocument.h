#pragma once

#include "core/vertex.h"
#include "model/lot/annotation/lotannotationeditstate.h"

#include <QList>

namespace Corva {

// The manual label adjustments of one lot together with the ring they were made on. Never
// changed once built: lots share it by pointer and replace it as a whole, so any thread may
// read it while the GUI thread installs a new one.
struct LotAnnotationDocument
{
    LotAnnotationEditState state;
    QList<Vertex> vertices;
};

} // namespace Corva
