#include "cad/text/projecttextpaint.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/layouttextpreparation.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace Corva::ProjectTextPaint {

namespace {

// Halves away from zero, as the legacy layout always rounded.
long long roundHalfAway(double v)
{
    return (long long)(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

} // namespace

QFont legacyFont(const QString& family, double height, bool bold, bool italic)
{
    QFont font;
    font.setFamilies({CadFontServices::resolvedFamily(family)});
    font.setWeight(bold ? QFont::Bold : QFont::Normal);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::ForceOutline);
    font.setPixelSize(100);
    const double c = QFontMetricsF(font).capHeight();
    const double ratio = std::max(std::isfinite(c) ? c / 100.0 : 0.0, 0.1);
    // A height that is not a finite number, or negative, is rejected (smallest size); a huge one
    // is clamped before it can overflow the font's integer pixel size.
    const double wanted = std::isfinite(height) && height > 0 ? 16.0 * height / ratio : 0.0;
    const long long px = wanted >= MaxLegacyPixelSize ? MaxLegacyPixelSize : roundHalfAway(wanted);
    font.setPixelSize(int(std::clamp<long long>(px, 1, MaxLegacyPixelSize)));
    return font;
}

void configureDocument(QTextDocument& document, const QFont& font, const QString& text,
                       double boxWidth, Qt::Alignment flags, double lineSpacing)
{
    document.setDocumentMargin(0);
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    QTextOption option;
    option.setAlignment(Qt::Alignment(int(flags) & 0x1F));
    option.setWrapMode(boxWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    document.setDefaultTextOption(option);
    document.setPlainText(text);
    document.setTextWidth(boxWidth > 0 ? boxWidth : -1);
    QTextCursor cursor(&document);
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(Qt::Alignment(int(flags) & 0x1FF));
    const double spacing = std::isfinite(lineSpacing) ? std::clamp(lineSpacing, 0.0, 100.0) : 1.0;
    format.setLineHeight(double(roundHalfAway(spacing * 100.0)), QTextBlockFormat::ProportionalHeight);
    cursor.setBlockFormat(format);
    if (!(boxWidth > 0))
        document.adjustSize();
}

} // namespace Corva::ProjectTextPaint

namespace Corva::ProjectTextPaint {

LegacyTextBox legacyLayout(const QFont& font, const QString& text, double boxWidth,
                           double widthFactor, Qt::Alignment flags, double lineSpacing)
{
    const QFontMetricsF fm(font);
    const QString measuring = text.isEmpty() ? QStringLiteral("M") : text;
    double widest = 0.0;
    for (const QString& line : measuring.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line.isEmpty() ? QStringLiteral("M") : line));
    const double h = std::max(widest, 1.0);

    LegacyTextBox box;
    box.flags = flags;
    if (boxWidth > 0) {
        box.layoutWidth = std::max(boxWidth, fm.horizontalAdvance(QStringLiteral("MM")));
        box.wraps = std::max(0.03 * h, 2.0) + box.layoutWidth < h;
    } else {
        box.layoutWidth = h + 2.0;
    }
    QTextDocument document;
    configureDocument(document, font, measuring, box.wraps ? box.layoutWidth : -1, flags, lineSpacing);
    if (!(boxWidth > 0))
        box.layoutWidth = std::max(box.layoutWidth, document.size().width());
    box.height = std::max(fm.lineSpacing(), document.size().height() + 2.0);
    box.width = widthFactor * box.layoutWidth;
    box.left = flags.testFlag(Qt::AlignHCenter) ? -box.width / 2.0
               : flags.testFlag(Qt::AlignRight) ? -box.width
                                                 : 0.0;
    box.top = flags.testFlag(Qt::AlignTop) ? 0.0
              : flags.testFlag(Qt::AlignVCenter) ? -box.height / 2.0
                                                  : -box.height;
    return box;
}

QList<BaselineLine> legacyBaselines(const QFont& font, const QString& text, double boxWidth,
                                    double widthFactor, Qt::Alignment flags, double lineSpacing)
{
    const LegacyTextBox box = legacyLayout(font, text, boxWidth, widthFactor, flags, lineSpacing);
    QList<BaselineLine> out;
    if (!box.wraps && (text.isEmpty() || !text.contains(QLatin1Char('\n')))) {
        // One line is placed by its ink, not by the font's metrics.
        const QRectF ink = LayoutTextPreparation::preparedGlyph(CadFont(font), text)->bounds;
        const double g = flags.testFlag(Qt::AlignHCenter) ? box.layoutWidth / 2.0 - ink.width() / 2.0
                         : flags.testFlag(Qt::AlignRight) ? box.layoutWidth - ink.width()
                                                          : 0.0;
        const double t = flags.testFlag(Qt::AlignTop) ? 0.0
                         : flags.testFlag(Qt::AlignBottom) ? box.height - ink.height()
                                                           : box.height / 2.0 - ink.height() / 2.0;
        out.append({text, QPointF(box.left + widthFactor * (g - ink.x()), box.top + t - ink.y())});
        return out;
    }
    QTextDocument document;
    configureDocument(document, font, text, box.wraps ? box.layoutWidth : -1, flags, lineSpacing);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    (void)document.size(); // runs the layout
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* lines = block.layout();
        if (!lines)
            continue;
        const QRectF blockRect = layout->blockBoundingRect(block);
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double x = line.cursorToX(line.textStart());
            out.append({block.text().mid(line.textStart(), line.textLength()),
                        QPointF(box.left + widthFactor * (blockRect.x() + x),
                                box.top + blockRect.y() + line.y() + line.ascent())});
        }
    }
    return out;
}

} // namespace Corva::ProjectTextPaint
