// SHX font files are outside input: reading must never crash, stroking any shape must stay
// within the interpreter's nesting limit and work budget, and text set in the font must lay
// out whatever its glyphs measure.
#include "cad/text/cadfontmetrics.h"
#include "cad/text/cadtextlayout.h"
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
        if (font->glyph(it.key()))
            (void)font->outline(it.key());
    }
    for (char16_t c : {u'A', u'?', u'\u00B0', u'\u20AC', u'\u4E2D', u'\u3042'}) {
        (void)font->shapeFor(c);
        (void)font->bigCodeFor(c);
    }
    const Corva::CadFontMetrics::Face face = Corva::CadFontMetrics::makeShxFace(font, font);
    if (face.usable()) {
        using namespace Corva::CadTextLayout;
        const QList<ShapedParagraph> paragraphs{
            shapeParagraph(face, QStringLiteral("Lote 12 \u00B1 0.05 \u20AC"), 1.5),
            shapeParagraph(face, QStringLiteral("\u00C1rea: 120 m\u00B2"), 0.8)};
        Params params;
        params.height = 2.5;
        params.wrapWidth = 10.0;
        params.attachment = 5;
        params.obliqueDegrees = 15.0;
        params.lineSpacingStyle = 1;
        params.paragraphAlignments = {4, 5};
        (void)layout(face, paragraphs, params);
    }
    return 0;
}
