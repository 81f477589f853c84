#pragma once

namespace Corva {

// Registers the icons compiled into corva_app (a static library needs this once per
// process before ":/icons/..." can be read). Safe to call more than once.
void initAppResources();

} // namespace Corva
