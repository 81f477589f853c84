// Control-point files for a local site calibration: any bytes, either side. The first byte
// picks the side (its lowest bit), the rest is the file.
#include "geo/localcalibrationcsvreader.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const auto side =
        (data[0] & 1) ? Corva::LocalCalibrationCsvSide::Local : Corva::LocalCalibrationCsvSide::Utm;
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const Corva::LocalCalibrationCsvReadResult r =
        Corva::LocalCalibrationCsvReader::readBytes(bytes, side);
    // The contract the calibration relies on: a success has records, all of them finite,
    // with ids; a failure has a message and no records.
    if (r.ok == r.records.isEmpty() || r.ok == !r.error.isEmpty())
        std::abort();
    for (const Corva::LocalCalibrationCsvRecord& rec : r.records) {
        if (rec.id.isEmpty() || !std::isfinite(rec.x) || !std::isfinite(rec.y) ||
            !std::isfinite(rec.z) || rec.row < 2)
            std::abort();
    }
    return 0;
}
