#pragma once

#include "model/lot/colindantestextcase.h"

#include <QString>
#include <QStringList>

namespace Corva {

// Joins neighbour names into one text: "A", "A y B", "A, B y C" (" Y " in upper-case mode).
// Names are simplified, empty and repeated names dropped (exact comparison, first seen
// kept), and the letter case of `mode` is applied to the whole text.
QString formatColindanteList(const QStringList& names, ColindantesTextCaseMode mode);

} // namespace Corva
