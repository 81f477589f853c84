#include "cad/text/cadtextcodes.h"

#include <QRegularExpression>

#include <algorithm>

namespace Corva {

namespace {

const QRegularExpression& stackedFraction()
{
    static const QRegularExpression re(QStringLiteral("\\\\S([^;]*);"));
    return re;
}

const QRegularExpression& formattingGroup()
{
    static const QRegularExpression re(QStringLiteral("\\\\[ACFHQTWfhpqc][^;]*;"));
    return re;
}

const QRegularExpression& lineSwitch()
{
    static const QRegularExpression re(QStringLiteral("\\\\[LlOoKk]"));
    return re;
}

const QRegularExpression& unicodeEscape()
{
    static const QRegularExpression re(QStringLiteral("\\\\[Uu]\\+([0-9A-Fa-f]{4})"));
    return re;
}

bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

QString cadPlainTextFromCadCodes(QString text, bool caretCodes)
{
    const QChar backslash(0xE000);
    const QChar openBrace(0xE001);
    const QChar closeBrace(0xE002);
    text.replace(QLatin1String("\\\\"), backslash);
    text.replace(QLatin1String("\\{"), openBrace);
    text.replace(QLatin1String("\\}"), closeBrace);
    text.replace(QLatin1String("\\P"), QStringLiteral("\n"));
    text.replace(QLatin1String("\\~"), QStringLiteral(" "));

    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = stackedFraction().match(text, from);
        if (!m.hasMatch())
            break;
        QString part = m.captured(1);
        part.replace(QLatin1Char('^'), QLatin1Char('/'));
        part.replace(QLatin1Char('#'), QLatin1Char('/'));
        text.replace(m.capturedStart(), m.capturedLength(), part);
        from = m.capturedStart() + part.size();
    }

    text.remove(formattingGroup());
    text.remove(lineSwitch());
    text.remove(QLatin1Char('{'));
    text.remove(QLatin1Char('}'));
    text.remove(QLatin1Char('\r'));
    text = cadDecodeTextSymbols(text);

    if (caretCodes) {
        QString out;
        out.reserve(text.size());
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c != QLatin1Char('^') || i + 1 >= text.size()) {
                out.append(c);
                continue;
            }
            const QChar next = text.at(++i);
            if (next == QLatin1Char(' '))
                out.append(QLatin1Char('^'));
            else if (next == QLatin1Char('I'))
                out.append(QLatin1Char('\t'));
            else if (next == QLatin1Char('J'))
                out.append(QLatin1Char('\n'));
            else if (next == QLatin1Char('M'))
                ;
            else
                out.append(c).append(next);
        }
        text = out;
    }

    text.replace(backslash, QLatin1Char('\\'));
    text.replace(openBrace, QLatin1Char('{'));
    text.replace(closeBrace, QLatin1Char('}'));
    return text;
}

QString cadDecodeTextSymbols(const QString& text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('%') || i + 2 >= n || text.at(i + 1) != QLatin1Char('%')) {
            out.append(c);
            continue;
        }
        const QChar x = text.at(i + 2);
        const char16_t lower = x.toLower().unicode();
        if (lower == u'c') {
            out.append(QChar(0x00D8));
            i += 2;
        } else if (lower == u'd') {
            out.append(QChar(0x00B0));
            i += 2;
        } else if (lower == u'p') {
            out.append(QChar(0x00B1));
            i += 2;
        } else if (lower == u'k' || lower == u'o' || lower == u'u') {
            i += 2;
        } else if (x == QLatin1Char('%')) {
            out.append(QLatin1Char('%'));
            i += 2;
        } else if (isDigit(x) && i + 4 < n && isDigit(text.at(i + 3)) && isDigit(text.at(i + 4))) {
            const int value = 100 * (x.unicode() - u'0') + 10 * (text.at(i + 3).unicode() - u'0')
                              + (text.at(i + 4).unicode() - u'0');
            if (value >= 1 && value <= 255) {
                out.append(QChar(char16_t(value)));
                i += 4;
            } else {
                out.append(c);
            }
        } else {
            out.append(c);
        }
    }

    qsizetype from = 0;
    for (;;) {
        const QRegularExpressionMatch m = unicodeEscape().match(out, from);
        if (!m.hasMatch())
            break;
        const uint value = m.captured(1).toUInt(nullptr, 16);
        if (value == 0) {
            from = m.capturedEnd();
            continue;
        }
        out.replace(m.capturedStart(), m.capturedLength(), QChar(char16_t(value)));
        from = m.capturedStart() + 1;
    }
    return out;
}

QString paragraphAlignmentString(const QList<int>& codes)
{
    static const char letters[] = {'-', 'l', 'c', 'r', 'j', 'd'};
    if (std::none_of(codes.cbegin(), codes.cend(), [](int c) { return c > 0; }))
        return {};
    qsizetype count = codes.size();
    while (count > 1 && codes.at(count - 1) == codes.at(count - 2))
        --count;
    QStringList parts;
    for (qsizetype i = 0; i < count; ++i)
        parts.append(QString(QLatin1Char(letters[std::clamp(codes.at(i), 0, 5)])));
    return parts.join(QLatin1Char(','));
}

ImportedParagraphAlignment importedParagraphAlignment(const QList<int>& codes, double width,
                                                      const QString& alignment)
{
    static const QString names[] = {QStringLiteral("left"), QStringLiteral("center"),
                                    QStringLiteral("right")};
    const int e = alignment == QLatin1String("right") ? 2
                  : alignment == QLatin1String("center") ? 1
                                                          : 0;
    if (codes.isEmpty())
        return {alignment, {}};
    if (width > 0) {
        const bool plain = std::all_of(codes.cbegin(), codes.cend(),
                                       [e](int c) { return c == 0 || c == e + 1; });
        return {alignment, plain ? QString() : paragraphAlignmentString(codes)};
    }
    QList<int> indexes;
    indexes.reserve(codes.size());
    for (int c : codes)
        indexes.append(c >= 1 && c <= 3 ? c - 1 : e);
    const QString first = names[indexes.first()];
    if (std::all_of(indexes.cbegin(), indexes.cend(), [&](int v) { return v == indexes.first(); }))
        return {first, {}};
    QList<int> plusOne;
    for (int v : indexes)
        plusOne.append(v + 1);
    return {first, paragraphAlignmentString(plusOne)};
}

QString cadTextLineBreaksAsMTextParagraphs(QString text)
{
    text.replace(QLatin1StringView("\r\n"), QLatin1StringView("\\P"));
    text.replace(u'\n', QLatin1StringView("\\P"));
    text.replace(u'\r', QLatin1StringView("\\P"));
    return text;
}

QString cadTextAsMTextContent(const QString& text)
{
    QString out = text;
    out.replace(u'\\', QLatin1StringView("\\\\"));
    out.replace(u'{', QLatin1StringView("\\{"));
    out.replace(u'}', QLatin1StringView("\\}"));
    out.replace(u'^', QLatin1StringView("^ "));
    out = cadTextLineBreaksAsMTextParagraphs(out);
    out.replace(u'\t', QLatin1StringView("^I"));
    return out;
}

QString cadMTextFontCodeFamily(const QString& family)
{
    QString out;
    out.reserve(family.size());
    for (const QChar c : family) {
        if (c.unicode() < 32 || c.unicode() == 127 || c == u'\\' || c == u'{' || c == u'}'
            || c == u'|' || c == u';')
            continue;
        out.append(c);
    }
    return out.trimmed();
}

} // namespace Corva
