#include "dxf/read/dxftextdecoding.h"

#include "core/textfiledecoding.h"

#include <QStringConverter>
#include <QStringDecoder>

#include <cstdlib>

namespace Corva::DxfTextDecoding {

namespace {

QString decodeStream(const QByteArray& bytes)
{
    auto encoding = QStringConverter::encodingForData(bytes);
    QStringDecoder decoder(encoding.value_or(QStringConverter::Utf8));
    return decoder.decode(bytes);
}

bool startsWithByteOrderMark(const QByteArray& bytes)
{
    // encodingForData reports UTF-8 for plain ASCII too; only a mark counts here.
    static const QByteArray marks[] = {
        QByteArray("\xEF\xBB\xBF", 3), QByteArray("\xFF\xFE\x00\x00", 4),
        QByteArray("\x00\x00\xFE\xFF", 4), QByteArray("\xFF\xFE", 2), QByteArray("\xFE\xFF", 2)};
    for (const QByteArray& m : marks)
        if (bytes.startsWith(m))
            return true;
    return false;
}

} // namespace

bool enabled()
{
    static const bool on = !qEnvironmentVariableIsSet("CORVANTIS_DISABLE_DXF_CODEPAGE");
    return on;
}

QString decodeWindows1252(QByteArrayView bytes)
{
    return Corva::decodeWindows1252(bytes);
}

QByteArray encodingNameForCodePage(const QByteArray& codePage)
{
    if (!codePage.startsWith("ANSI_"))
        return {};
    const QByteArray rest = codePage.mid(5);
    if (rest == "932")
        return "Shift_JIS";
    if (rest == "936")
        return "GBK";
    if (rest == "949")
        return "EUC-KR";
    if (rest == "950")
        return "Big5";
    return "windows-" + rest;
}

QString decodeWithCodePage(QByteArrayView bytes, const QByteArray& codePage)
{
    if (!codePage.isEmpty() && codePage != "ANSI_1252") {
        const QByteArray name = encodingNameForCodePage(codePage);
        if (!name.isEmpty()) {
            QStringDecoder decoder(name.constData());
            if (decoder.isValid()) {
                QString text = decoder.decode(bytes);
                if (!decoder.hasError())
                    return text;
            }
        }
    }
    return decodeWindows1252(bytes);
}

QByteArray declaredCodePage(const QByteArray& bytes)
{
    const qsizetype at = bytes.indexOf("$DWGCODEPAGE");
    if (at < 0)
        return {};
    const qsizetype firstLf = bytes.indexOf('\n', at);
    if (firstLf < 0)
        return {};
    const qsizetype secondLf = bytes.indexOf('\n', firstLf + 1);
    if (secondLf < 0)
        return {};
    const qsizetype start = secondLf + 1;
    if (start >= bytes.size())
        return {};
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    return bytes.mid(start, end - start).trimmed().toUpper();
}

QString decode(const QByteArray& bytes, QByteArray* usedCodePage)
{
    if (usedCodePage)
        usedCodePage->clear();
    if (!enabled() || startsWithByteOrderMark(bytes))
        return decodeStream(bytes);
    {
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(bytes);
        if (!utf8.hasError())
            return text;
    }
    QByteArray codePage = declaredCodePage(bytes);
    if (codePage.isEmpty())
        codePage = "ANSI_1252";
    if (usedCodePage)
        *usedCodePage = codePage;
    QString out;
    out.reserve(bytes.size());
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype lf = bytes.indexOf('\n', start);
        const bool hasLf = lf >= 0;
        if (!hasLf)
            lf = bytes.size();
        const QByteArrayView line(bytes.constData() + start, lf - start);
        QStringDecoder utf8(QStringConverter::Utf8);
        QString text = utf8.decode(line);
        if (utf8.hasError())
            text = decodeWithCodePage(line, codePage);
        out += text;
        if (hasLf)
            out += QLatin1Char('\n');
        start = lf + 1;
    }
    return out;
}

} // namespace Corva::DxfTextDecoding
