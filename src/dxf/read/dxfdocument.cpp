#include "dxf/read/dxfdocument.h"

#include "dxf/read/dxftextdecoding.h"

#include <QFile>

#include <charconv>
#include <limits>

namespace Corva::NativeDxfReader {

namespace {

thread_local ReadControl* t_activeControl = nullptr;

bool isSpace(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// A trimmed code line as a 32-bit decimal integer.
bool parseCode(const char16_t* b, const char16_t* e, int* out)
{
    while (b < e && isSpace(*b))
        ++b;
    while (e > b && isSpace(e[-1]))
        --e;
    if (b == e || e - b > 12)
        return false;
    char buf[16];
    qsizetype n = 0;
    const char16_t* p = b;
    if (*p == u'+')
        ++p;
    for (; p < e; ++p) {
        if (*p > 0x7F)
            return false;
        buf[n++] = char(*p);
    }
    int v = 0;
    const auto r = std::from_chars(buf, buf + n, v, 10);
    if (r.ec != std::errc() || r.ptr != buf + n)
        return false;
    *out = v;
    return true;
}

void setProgress(ReadControl* control, int value)
{
    if (control)
        control->progress.store(value, std::memory_order_relaxed);
}

void throwIfCancelled(ReadControl* control)
{
    if (control && control->cancelled.load(std::memory_order_relaxed))
        throw ReadCancelled();
}

} // namespace

ReadScope::ReadScope(ReadControl* control)
    : m_saved(t_activeControl)
{
    t_activeControl = control;
}

ReadScope::~ReadScope()
{
    t_activeControl = m_saved;
}

ReadControl* activeReadControl()
{
    return t_activeControl;
}

void checkReadCancellation()
{
    throwIfCancelled(t_activeControl);
}

QString ownedDxfString(const QString& value)
{
    // A string made by fromRawData has no data block of its own.
    if (value.isEmpty())
        return QString();
    if (const_cast<QString&>(value).data_ptr().d_ptr() != nullptr)
        return value;
    return QString(value.constData(), value.size());
}

QList<GroupPair> tokenize(const QString& text)
{
    QList<GroupPair> pairs;
    const qsizetype length = text.size();
    // Every pair takes two lines: counting the line feeds sizes the list once (a file
    // with CR-only line ends grows it as it goes).
    pairs.reserve(std::max<qsizetype>(length / 20, text.count(QLatin1Char('\n')) / 2 + 1));
    const char16_t* base = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* const end = base + length;
    const char16_t* p = base;
    ReadControl* const control = t_activeControl;

    auto lineEnd = [end](const char16_t* from) {
        while (from < end && *from != u'\r' && *from != u'\n')
            ++from;
        return from;
    };
    auto stepPastBreak = [end](const char16_t* at) {
        if (at < end && *at == u'\r')
            ++at;
        if (at < end && *at == u'\n')
            ++at;
        return at;
    };

    while (p < end) {
        if ((pairs.size() & 1023) == 0 && control) {
            throwIfCancelled(control);
            setProgress(control, int(30 + qint64(p - base) * 70 / length));
        }
        while (p < end && (*p == u' ' || *p == u'\t' || *p == u'\r' || *p == u'\n'))
            ++p;
        if (p >= end)
            break;
        const char16_t* codeEnd = lineEnd(p);
        int code = 0;
        const bool isCode = parseCode(p, codeEnd, &code);
        p = stepPastBreak(codeEnd);
        if (!isCode)
            continue;
        if (p >= end)
            break;
        const char16_t* valueBegin = p;
        const char16_t* valueEnd = lineEnd(p);
        p = stepPastBreak(valueEnd);
        if (code != 1 && code != 3) {
            while (valueBegin < valueEnd && isSpace(*valueBegin))
                ++valueBegin;
            while (valueEnd > valueBegin && isSpace(valueEnd[-1]))
                --valueEnd;
        }
        GroupPair& pair = pairs.emplaceBack();
        pair.code = code;
        if (valueEnd > valueBegin)
            pair.value = QString::fromRawData(reinterpret_cast<const QChar*>(valueBegin),
                                              valueEnd - valueBegin);
    }
    return pairs;
}

Document readDocument(const QString& path, ReadControl* control)
{
    ReadControl* const saved = t_activeControl;
    struct Restore
    {
        ReadControl* saved;
        ~Restore() { t_activeControl = saved; }
    } restore{saved};
    if (control)
        t_activeControl = control;
    ReadControl* const active = t_activeControl;
    throwIfCancelled(active);

    Document doc;
    doc.path = path;
    QFile file(path);
    // Binary mode: the tokenizer itself treats CR LF, LF and lone CR as line ends.
    if (!file.open(QIODevice::ReadOnly)) {
        doc.error = QStringLiteral("Cannot open file: %1").arg(path);
        return doc;
    }
    const qint64 size = file.size();
    if (size > kMaxDxfFileBytes) {
        doc.error = QStringLiteral("File too large: %1").arg(path);
        return doc;
    }
    QByteArray bytes;
    constexpr qint64 kChunk = 262144;
    qint64 used = 0;
    for (;;) {
        throwIfCancelled(active);
        if (bytes.size() - used < kChunk)
            bytes.resize(std::max<qint64>(used + kChunk, size > used ? size : 0));
        const qint64 got = file.read(bytes.data() + used, kChunk);
        if (got <= 0)
            break;
        used += got;
        if (used > kMaxDxfFileBytes) {
            doc.error = QStringLiteral("File too large: %1").arg(path);
            return doc;
        }
        if (control && size > 0)
            setProgress(control, int(std::min<qint64>(30, used * 30 / size)));
    }
    bytes.truncate(used);
    if (file.error() != QFileDevice::NoError) {
        doc.error = file.errorString();
        return doc;
    }
    doc.text = DxfTextDecoding::decode(bytes);
    bytes = QByteArray();
    if (doc.text.isEmpty()) {
        doc.error = QStringLiteral("File is empty");
        return doc;
    }
    doc.pairs = tokenize(doc.text);
    throwIfCancelled(active);
    if (doc.pairs.isEmpty()) {
        doc.error = QStringLiteral("No valid DXF group pairs");
        return doc;
    }
    doc.ok = true;
    if (control)
        setProgress(control, 100);
    return doc;
}

} // namespace Corva::NativeDxfReader
