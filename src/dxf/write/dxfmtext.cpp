#include "dxf/write/dxfmtext.h"

#include "cad/text/cadtextcodes.h"

#include "dxf/write/dxfentitywriters.h"
#include "dxf/write/dxfpairs.h"

#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTextStream>

#include <cmath>

namespace {

QString general12(double v) { return QString::number(v, 'g', 12); }

// "\P" -> LF, other backslash pairs copied whole (so "\\P" stays an escaped backslash and P).
QString paragraphsToLineFeeds(const QString& content)
{
    QString out;
    out.reserve(content.size());
    for (qsizetype i = 0; i < content.size(); ++i) {
        if (content[i] == u'\\' && i + 1 < content.size()) {
            if (content[i + 1] == u'P')
                out.append(u'\n');
            else {
                out.append(content[i]);
                out.append(content[i + 1]);
            }
            ++i;
            continue;
        }
        out.append(content[i]);
    }
    return out;
}

QString lineBreaksToParagraphs(const QString& text)
{
    return Corva::cadTextLineBreaksAsMTextParagraphs(text);
}

void writeContent(QTextStream& s, const QString& content)
{
    const QStringList chunks = Corva::mtextDxfChunks(content, 250, Corva::dxfWriterState().escapeNonAscii);
    for (qsizetype i = 0; i + 1 < chunks.size(); ++i)
        writeDxfPair(s, 3, chunks[i]);
    writeDxfPair(s, 1, chunks.last());
}

QString fontFormat(const Corva::LayoutExplodeTextFace& face, const QString& content)
{
    const QString family = face.family.trimmed().isEmpty() ? QStringLiteral("Arial") : face.family;
    return QStringLiteral("{\\f%1|b%2|i%3|c0|p34;%4}")
        .arg(Corva::effectiveDxfFontFamily(family), face.bold ? QStringLiteral("1") : QStringLiteral("0"),
             face.italic ? QStringLiteral("1") : QStringLiteral("0"), content);
}

} // namespace

QString safeDxfMText(const QString& text, bool escape, bool keepWhitespace)
{
    QString out = escape ? Corva::cadTextAsMTextContent(text) : lineBreaksToParagraphs(text);
    if (!escape)
        out.replace(u'\t', u' ');
    return (escape && keepWhitespace) ? out : out.trimmed();
}

void writeDxfMTextEntity(QTextStream& s, double x, double y, double height, double width,
                         const QString& text, const QString& layer, int attachment,
                         double rotationDeg, int color, double widthFactor, double lineSpacing,
                         bool exact, bool verbatim, double obliqueDeg)
{
    using namespace Corva;
    const DxfWriterState& st = dxfWriterState();
    const bool model = st.modelSpaceVariant;
    if (!st.subclassMarkers) {
        const int h = model ? 1 : (attachment == 4 ? 0 : attachment == 6 ? 2 : 1);
        writeDxfTextEntity(s, x, y, height, text, layer, rotationDeg, h, 2, color, widthFactor,
                           false, obliqueDeg);
        return;
    }
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(height)
        || !std::isfinite(rotationDeg)) {
        ++dxfWriterState().skippedNonFiniteEntities;
        return;
    }
    writeDxfEntityHeader(s, QStringLiteral("MTEXT"), layer, color, {}, -1, {}, 1.0, {});
    writeDxfPair(s, 100, "AcDbMText");
    writeDxfPair(s, 10, x);
    writeDxfPair(s, 20, y);
    writeDxfPair(s, 30, 0.0);
    writeDxfPair(s, 40, std::max(height, 1e-9));
    if (width > 0 && std::isfinite(width))
        writeDxfPair(s, 41, width);
    writeDxfPair(s, 71, model ? 5 : std::clamp(attachment, 1, 9));

    QString content;
    if (model) {
        QString t = lineBreaksToParagraphs(text);
        t.replace(u'\t', u' ');
        content = t.trimmed();
        if (st.textFace.bold || st.textFace.italic)
            content = fontFormat(st.textFace, content);
    } else {
        if (verbatim) {
            content = text;
        } else {
            content = safeDxfMText(text, exact, exact);
            if (!st.paragraphAlignments.isEmpty()) {
                content = mtextWithParagraphAlignmentCodes(paragraphsToLineFeeds(content),
                                                           st.paragraphAlignments,
                                                           st.defaultAlignment);
                content.replace(u'\n', QLatin1StringView("\\P"));
            }
        }
        if (std::isfinite(widthFactor) && widthFactor > 0 && std::abs(widthFactor - 1.0) > 1e-9)
            content = QStringLiteral("{\\W%1;%2}").arg(QString::number(widthFactor, 'f', 3), content);
        content.prepend(cadTextMTextCodes(st.textDecoration));
        if (std::isfinite(obliqueDeg) && std::abs(obliqueDeg) > 1e-6)
            content.prepend(QStringLiteral("\\Q%1;").arg(general12(obliqueDeg)));
        if (st.textFace.bold || st.textFace.italic)
            content = fontFormat(st.textFace, content);
    }
    writeContent(s, content);
    const QString style = st.textStyleName.isEmpty() ? QStringLiteral("Standard") : st.textStyleName;
    dxfWriterState().textStylesUsed.insert(style.toLower(), style);
    writeDxfPair(s, 7, style);
    if (std::abs(rotationDeg) > 0.01)
        writeDxfPair(s, 50, rotationDeg);
    if (model)
        return;

    double m = std::isfinite(lineSpacing) ? std::clamp(lineSpacing, exact ? 0.25 : 0.5, 4.0) : 1.0;
    double factor = 0.0;
    if (exact) {
        factor = m;
    } else if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        // Relative to the face's own line spacing: MTEXT's line pitch at factor 1 is 5/3 of
        // the text height (the cap height).
        QFont font(st.textFace.family.trimmed().isEmpty() ? QStringLiteral("Arial")
                                                          : st.textFace.family.trimmed());
        font.setPixelSize(100);
        font.setWeight(st.textFace.bold ? QFont::Bold : QFont::Normal);
        font.setItalic(st.textFace.italic);
        const QFontMetricsF fm(font);
        const double c = fm.capHeight() > 1 ? fm.capHeight() : fm.ascent();
        if (c > 1e-6)
            factor = std::clamp(m * (fm.lineSpacing() / c) / (5.0 / 3.0), 0.25, 4.0);
    }
    if (factor > 1e-6) {
        writeDxfPair(s, 73, st.lineSpacingStyle == 1 ? 1 : 2);
        writeDxfPair(s, 44, factor);
    }
    for (const auto& pair : cadTextMaskPairs(st.textDecoration))
        writeDxfPair(s, pair.first, pair.second);
}

namespace Corva {

QString cadTextMTextCodes(const CadTextDecoration& d)
{
    QString codes;
    if (std::abs(d.tracking - 1.0) > 1e-6) {
        const double t = std::isfinite(d.tracking) ? std::clamp(d.tracking, 0.75, 4.0) : 1.0;
        codes += QStringLiteral("\\T%1;").arg(general12(t));
    }
    if (d.underline)
        codes += QLatin1StringView("\\L");
    if (d.overline)
        codes += QLatin1StringView("\\O");
    if (d.strikeThrough)
        codes += QLatin1StringView("\\K");
    return codes;
}

DxfGroupPairs cadTextMaskPairs(const CadTextDecoration& d)
{
    DxfGroupPairs pairs;
    if (!d.backgroundMask && !d.textFrame)
        return pairs;
    const int flags = (d.backgroundMask ? (d.maskUsesBackground ? 3 : 1) : 0) + (d.textFrame ? 16 : 0);
    pairs.append({90, QString::number(flags)});
    if (d.backgroundMask) {
        pairs.append({63, QString::number(d.maskUsesBackground
                                              ? 256
                                              : std::clamp(rgbToNearestAci(d.maskColor), 1, 255))});
        if (!d.maskUsesBackground) {
            const QColor c = d.maskColor.isValid() ? d.maskColor : QColor(255, 255, 255);
            pairs.append({421, QString::number(c.red() * 65536 + c.green() * 256 + c.blue())});
        }
    }
    const double scale = std::isfinite(d.maskScale) ? std::clamp(d.maskScale, 1.0, 5.0) : 1.5;
    pairs.append({45, general12(scale)});
    if (d.backgroundMask)
        pairs.append({441, QStringLiteral("0")});
    return pairs;
}

QString mtextWithParagraphAlignmentCodes(const QString& text, const QList<int>& alignments,
                                         int defaultAlignment)
{
    if (alignments.isEmpty())
        return text;
    QStringList paragraphs = text.split(u'\n');
    int previous = -1;
    static const char letters[] = "?lcrjd";
    for (qsizetype i = 0; i < paragraphs.size(); ++i) {
        const int a = i < alignments.size() ? alignments[i] : alignments.last();
        const int code = (a >= 1 && a <= 5) ? a : std::clamp(defaultAlignment, 0, 2) + 1;
        if (code != previous && !(i == 0 && a == 0))
            paragraphs[i].prepend(QStringLiteral("\\pxq%1;").arg(QLatin1Char(letters[code])));
        previous = code;
    }
    return paragraphs.join(u'\n');
}

QString effectiveDxfFontFamily(const QString& family) { return family; }

} // namespace Corva
