#include "app/appresources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE declares a function at global scope, so it cannot run inside a namespace.
static void initAppResourcesGlobal()
{
    Q_INIT_RESOURCE(app_resources);
}

namespace Corva {

void initAppResources()
{
    static const bool done = (initAppResourcesGlobal(), true);
    Q_UNUSED(done);
}

} // namespace Corva
