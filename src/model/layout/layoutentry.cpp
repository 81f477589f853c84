#include "model/layout/layoutentry.h"

#include <QUuid>

namespace Corva {

LayoutEntry::LayoutEntry() : layout_id(QUuid::createUuid().toString(QUuid::WithoutBraces).toLower())
{}

} // namespace Corva
