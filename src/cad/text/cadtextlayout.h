#pragma once

#include "cad/text/cadfontmetrics.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace Corva::CadTextLayout {

// Lays shaped paragraphs out the way CAD multiline text is laid out: word wrapping against a
// box measured on the glyphs' ink, width factor, oblique angle, tracking, the three
// line-spacing styles, the nine attachment points and per-paragraph alignment (justified and
// distributed lines included). Shaped paragraphs are in face units; parameters and results in
// the caller's output units, y up from the attachment point. Pure functions on values.

struct ShapedParagraph
{
    QString text;
    CadFontMetrics::Run run;
    QList<double> pens; // one more entry than glyphs
    bool oneGlyphPerChar = false;
};

struct Params
{
    double height = 0.0;
    double wrapWidth = 0.0;
    double lineSpacingFactor = 1.0;
    int attachment = 1;
    double widthFactor = 1.0;
    bool advanceWidths = false;
    double obliqueDegrees = 0.0;
    int lineSpacingStyle = 0; // 0 default, 1 at least, 2 exact
    QList<int> paragraphAlignments;
    double tracking = 1.0;
    bool minDescent = false;
    bool minAscent = false;
};

struct Line
{
    QString text;
    double x = 0.0;
    double y = 0.0;
    double inkLeft = 0.0;
    double inkRight = 0.0;
    double advance = 0.0;
    bool hasInk = false;
    double spaceExtra = 0.0;
    double glyphExtra = 0.0;
};

struct Block
{
    QList<Line> lines;
    double lineSpacing = 0.0;
    double width = 0.0;
    double height = 0.0;
};

ShapedParagraph shapeParagraph(const CadFontMetrics::Face& face, const QString& text, double tracking);
Block layout(const CadFontMetrics::Face& face, const QList<ShapedParagraph>& paragraphs,
             const Params& params);

// Builds the pen list and the one-glyph-per-character flag of a shaped run.
void finishParagraph(ShapedParagraph& paragraph);

namespace detail {

struct Word
{
    int start = 0;
    int end = 0;
};

struct Range
{
    int start = 0;
    int end = 0;
    friend bool operator==(const Range& a, const Range& b) { return a.start == b.start && a.end == b.end; }
};

QList<Word> words(const QString& text);
std::pair<double, double> sliceSpan(const ShapedParagraph& p, int first, int end);
bool lineFits(const ShapedParagraph& p, int first, int end, double maxWidth, double xScale,
              double yScale, double slant);
QList<Range> wrapRanges(const ShapedParagraph& p, double maxWidth, double xScale, double yScale,
                        double slant);
double inkWidth(const CadFontMetrics::Face& face, const QString& text, double xScale, double tracking);
QStringList wrapParagraph(const CadFontMetrics::Face& face, const QString& text, double maxWidth,
                          double xScale, double tracking);

} // namespace detail
} // namespace Corva::CadTextLayout
