// Font files lying beside an exported drawing are read to find faces a CAD program could take
// for ours. Whatever their bytes (single faces, collections, damaged directories), reading and
// comparing them must stay inside the buffer and answer consistently.
#include "dxf/write/fonts/dxffontresource.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

namespace {

void require(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 200000)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QList<Corva::DxfFontResourceFace> faces = Corva::dxfFontResourceFaces(bytes);
    for (const Corva::DxfFontResourceFace& f : faces) {
        require(!f.families.isEmpty());
        const auto tables = Corva::DxfFontResourceDetail::programTables(bytes, f.offset);
        // A face never conflicts with itself: same names, same program tables.
        if (tables && !tables->isEmpty())
            require(!Corva::dxfFontResourceHasConflictingFace(bytes, bytes) || faces.size() > 1);
    }
    Corva::DxfFontResourceDetail::table(bytes, 0, "name");
    return 0;
}
