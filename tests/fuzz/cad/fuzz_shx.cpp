// SHX font files are outside input: reading must never crash, and stroking any shape must stay
// within the interpreter's nesting limit and work budget.
#include "cad/text/shxfont.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    auto font = std::make_shared<Corva::Shx::Font>();
    // A big-font file name that leaves the encoding to the escape ranges.
    font->path = QStringLiteral("/fuzz/asia.shx");
    font->parse(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    int stroked = 0;
    for (auto it = font->shapes.cbegin(); it != font->shapes.cend() && stroked < 64; ++it, ++stroked) {
        const Corva::Shx::Glyph* g = font->glyph(it.key());
        if (g)
            (void)font->outline(it.key());
    }
    for (char16_t c : {u'A', u'?', u'\u00B0', u'\u20AC', u'\u4E2D', u'\u3042'}) {
        (void)font->shapeFor(c);
        (void)font->bigCodeFor(c);
    }
    return 0;
}
