// DXF bytes through the decoding and the group-pair tokenizer: any bytes.
#include "dxf/read/dxfdocument.h"
#include "dxf/read/dxftextdecoding.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace Corva::NativeDxfReader;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = Corva::DxfTextDecoding::decode(bytes);
    const QList<GroupPair> pairs = tokenize(text);
    // Every pair takes at least two characters of text, and every value lies inside it.
    if (pairs.size() * 2 > text.size() + 1)
        std::abort();
    const QChar* begin = text.constData();
    const QChar* end = begin + text.size();
    for (const GroupPair& p : pairs) {
        if (p.value.isEmpty())
            continue;
        if (p.value.constData() < begin || p.value.constData() + p.value.size() > end)
            std::abort();
        if (p.value.contains(QLatin1Char('\n')) || p.value.contains(QLatin1Char('\r')))
            std::abort();
    }
    return 0;
}
