// Font files are outside input: the collection and name-table reader of the font scan and the
// sfnt table readers of the variable-font instancing must never crash, read outside the bytes
// given, or loop on counts read from the file.
#include "cad/fonts/fontfileprobe.h"
#include "cad/fonts/sfnttables.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data),
                                                     qsizetype(size));
    const Corva::FontFileProbe probe = Corva::probeFontData(bytes);
    if (probe.collectionFaces.size() > 4096) {
        __builtin_trap();
    }
    (void)Corva::legacyFamilyName(bytes);
    const Corva::detail::SfntTables tables = Corva::detail::parseSfnt(bytes);
    const QByteArray name = tables.value("name");
    (void)Corva::detail::nameRecord(name, 1);
    (void)Corva::detail::nameRecord(bytes, 16);
    (void)Corva::detail::parseFvar(tables.value("fvar"), name);
    (void)Corva::detail::parseFvar(bytes, bytes);
    return 0;
}
