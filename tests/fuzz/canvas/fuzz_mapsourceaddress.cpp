// Map-service addresses and raster paths as a project file names them: any text. The first
// byte picks the check (its lowest bit): the map-service address or the raster path.
#include "canvas/maps/mapserviceaddress.h"
#include "canvas/maps/rastersourcepath.h"

#include "../fuzzsupport.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    CorvaFuzz::setUpTarget();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    if (data[0] & 1) {
        // The contract: a usable path is absolute, cleaned, never a GDAL virtual or network
        // path; a refusal says why.
        const Corva::RasterSourcePathCheck r = Corva::checkLocalRasterSourcePath(text);
        if (r.path.has_value() == !r.message.isEmpty())
            std::abort();
        if (r.path && (!r.path->startsWith(QLatin1Char('/')) || r.path->startsWith(QLatin1String("/vsi"), Qt::CaseInsensitive)
                       || r.path->contains(QLatin1String("://"))))
            std::abort();
        return 0;
    }
    // The contract: an allowed address is http or https with a host that is not local or
    // private (no host is approved here); a refusal says why.
    const Corva::MapServiceAddressCheck c = Corva::checkMapServiceAddress(text);
    if (c.allowed == !c.message.isEmpty() || (c.needsConsent && c.allowed))
        std::abort();
    if (c.allowed && (c.host.isEmpty() || Corva::isLocalOrPrivateHost(c.host)))
        std::abort();
    return 0;
}
