#include "dxf/write/fonts/dxffontresource.h"

#include "cad/fonts/sfntbytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace Corva {

using detail::sfntHas;
using detail::sfntU16;
using detail::sfntU32;

namespace DxfFontResourceDetail {

namespace {

// Mac OS Roman bytes 0x80..0xFF (the revision with the euro sign at 0xDB).
constexpr std::array<char16_t, 128> kMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5, 0x00E7, 0x00E9, 0x00E8,
    0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC,
    0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8,
    0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153,
    0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4,
    0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7};

QString utf16be(const QByteArray& bytes)
{
    if (bytes.size() % 2 != 0)
        return {};
    QString out;
    out.reserve(bytes.size() / 2);
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        out.append(QChar(char16_t((uchar(bytes[i]) << 8) | uchar(bytes[i + 1]))));
    return out;
}

bool validVersion(quint32 v)
{
    return v == 0x00010000u || v == 0x74727565u /* true */ || v == 0x4F54544Fu /* OTTO */;
}

// The directory of the face at offset: numTables, or nothing when the resource is too short
// for it. All sums in 64 bits, so an offset near 4 GiB cannot wrap.
std::optional<quint16> directory(const QByteArray& resource, quint32 offset)
{
    if (!sfntHas(resource, offset, 12))
        return std::nullopt;
    const quint16 n = sfntU16(resource, quint64(offset) + 4);
    if (!sfntHas(resource, quint64(offset) + 12, quint64(n) * 16))
        return std::nullopt;
    return n;
}

} // namespace

QString normalized(const QString& text)
{
    QString s = text;
    s.remove(QChar(0));
    return s.normalized(QString::NormalizationForm_C).simplified().toCaseFolded();
}

QString nameString(const QByteArray& bytes, int platformId, int encodingId)
{
    QString decoded;
    if (platformId == 0 || (platformId == 3 && (encodingId == 0 || encodingId == 1 || encodingId == 10))) {
        decoded = utf16be(bytes);
    } else if (platformId == 1 && encodingId == 0) {
        decoded.reserve(bytes.size());
        for (char c : bytes) {
            const uchar b = uchar(c);
            decoded.append(b < 0x80 ? QChar(b) : QChar(kMacRoman[b - 0x80]));
        }
    } else {
        return {};
    }
    return normalized(decoded);
}

bool overlap(const QSet<QString>& a, const QSet<QString>& b)
{
    return a.intersects(b);
}

QByteArray table(const QByteArray& resource, quint32 offset, const char* tag)
{
    const auto n = directory(resource, offset);
    if (!n)
        return {};
    const QByteArrayView wanted(tag, 4);
    for (quint16 i = 0; i < *n; ++i) {
        const quint64 rec = quint64(offset) + 12 + 16 * quint64(i);
        if (QByteArrayView(resource.constData() + rec, 4) != wanted)
            continue;
        const quint64 at = sfntU32(resource, rec + 8);
        const quint64 len = sfntU32(resource, rec + 12);
        if (!sfntHas(resource, at, len))
            return {};
        return resource.mid(qsizetype(at), qsizetype(len));
    }
    return {};
}

std::optional<ProgramTables> programTables(const QByteArray& resource, quint32 offset)
{
    const auto n = directory(resource, offset);
    if (!n || *n == 0)
        return std::nullopt;
    ProgramTables map;
    QSet<QByteArray> seen;
    for (quint16 i = 0; i < *n; ++i) {
        const quint64 rec = quint64(offset) + 12 + 16 * quint64(i);
        const QByteArray tag = resource.mid(qsizetype(rec), 4);
        const quint64 at = sfntU32(resource, rec + 8);
        const quint64 len = sfntU32(resource, rec + 12);
        if (!sfntHas(resource, at, len) || seen.contains(tag))
            return std::nullopt;
        seen.insert(tag);
        if (tag == "DSIG")
            continue;
        QByteArray bytes = resource.mid(qsizetype(at), qsizetype(len));
        if (tag == "head") {
            if (bytes.size() < 12)
                return std::nullopt;
            for (int k = 8; k < 12; ++k)
                bytes[k] = 0;
        }
        map.insert(tag, bytes);
    }
    return map;
}

DxfFontResourceFace face(const QByteArray& resource, quint32 offset)
{
    DxfFontResourceFace f;
    f.offset = offset;
    if (!sfntHas(resource, offset, 12) || !validVersion(sfntU32(resource, offset)))
        return f;
    const QByteArray name = table(resource, offset, "name");
    if (name.size() >= 6) {
        const quint16 format = sfntU16(name, 0);
        const quint16 count = sfntU16(name, 2);
        const quint64 strings = sfntU16(name, 4);
        if ((format == 0 || format == 1) && sfntHas(name, 0, 6 + 12 * quint64(count))) {
            for (quint16 k = 0; k < count; ++k) {
                const quint64 r = 6 + 12 * quint64(k);
                const quint16 platform = sfntU16(name, r);
                const quint16 encoding = sfntU16(name, r + 2);
                const quint16 nameId = sfntU16(name, r + 6);
                const quint64 length = sfntU16(name, r + 8);
                const quint64 at = strings + sfntU16(name, r + 10);
                QSet<QString>* target = nullptr;
                switch (nameId) {
                case 1: case 16: case 21: target = &f.families; break;
                case 2: case 17: case 22: target = &f.styles; break;
                case 4: target = &f.fullNames; break;
                case 6: target = &f.postScriptNames; break;
                default: break;
                }
                if (!target || !sfntHas(name, at, length))
                    continue;
                QString s = nameString(name.mid(qsizetype(at), qsizetype(length)), platform, encoding);
                if (s.isEmpty())
                    continue;
                if (target == &f.styles && (s == u"roman" || s == u"plain" || s == u"normal"))
                    s = QStringLiteral("regular");
                target->insert(s);
            }
        }
    }
    const QByteArray head = table(resource, offset, "head");
    const QByteArray os2 = table(resource, offset, "OS/2");
    const int macStyle = head.size() >= 46 ? sfntU16(head, 44) & 0xff : 0;
    const bool macItalic = macStyle & 2;
    if (os2.size() >= 8) {
        f.weight = sfntU16(os2, 4);
        f.width = sfntU16(os2, 6);
        f.slant = macItalic ? 1 : 0;
        if (os2.size() >= 64) {
            const quint16 fs = sfntU16(os2, 62);
            f.slant = (fs & (1u << 9)) ? 2 : ((fs & 1u) || macItalic) ? 1 : 0;
        }
    } else {
        f.weight = (macStyle & 1) ? 700 : 400;
        f.slant = macItalic ? 1 : 0;
    }
    return f;
}

} // namespace DxfFontResourceDetail

QList<DxfFontResourceFace> dxfFontResourceFaces(const QByteArray& resource)
{
    using namespace DxfFontResourceDetail;
    QList<DxfFontResourceFace> faces;
    if (resource.size() < 12)
        return faces;
    QList<quint32> offsets;
    if (resource.startsWith("ttcf")) {
        const quint64 count = sfntU32(resource, 8);
        if (count == 0 || !sfntHas(resource, 12, 4 * count))
            return faces;
        for (quint64 k = 0; k < count; ++k)
            offsets.append(sfntU32(resource, 12 + 4 * k));
    } else {
        offsets.append(0);
    }
    for (quint32 o : offsets) {
        DxfFontResourceFace f = face(resource, o);
        if (!f.families.isEmpty())
            faces.append(std::move(f));
    }
    return faces;
}

bool dxfFontResourceHasConflictingFace(const QByteArray& exported, const QByteArray& other)
{
    using namespace DxfFontResourceDetail;
    const QList<DxfFontResourceFace> mine = dxfFontResourceFaces(exported);
    if (mine.isEmpty())
        return false;
    const QList<DxfFontResourceFace> theirs = dxfFontResourceFaces(other);
    for (const DxfFontResourceFace& a : mine) {
        for (const DxfFontResourceFace& b : theirs) {
            const bool match = overlap(a.postScriptNames, b.postScriptNames) || overlap(a.fullNames, b.fullNames)
                || (a.weight == b.weight && a.width == b.width && a.slant == b.slant
                    && overlap(a.families, b.families) && overlap(a.styles, b.styles));
            if (!match)
                continue;
            const auto pa = programTables(exported, a.offset);
            const auto pb = programTables(other, b.offset);
            const bool same = pa && pb && !pa->isEmpty() && !pb->isEmpty() && *pa == *pb;
            if (!same)
                return true;
        }
    }
    return false;
}

QString dxfFontFolderConflict(const QByteArray& exported, const QString& folder, const QString& ownFileName)
{
    const QDir dir(folder);
    const QFileInfoList entries =
        dir.entryInfoList({QStringLiteral("*.ttf"), QStringLiteral("*.otf"), QStringLiteral("*.ttc")},
                          QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    const QString own = QFileInfo(dir.filePath(ownFileName)).absoluteFilePath();
    QSet<QString> read;
    for (const QFileInfo& info : entries) {
        if (info.absoluteFilePath() == own)
            continue;
        // A link and its target are one file: it is read once.
        const QString canonical = info.canonicalFilePath();
        if (canonical.isEmpty() || read.contains(canonical))
            continue;
        read.insert(canonical);
        if (info.size() > kDxfFontFolderScanMaxBytes)
            continue;
        QFile f(canonical);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.read(kDxfFontFolderScanMaxBytes + 1);
        if (bytes.size() > kDxfFontFolderScanMaxBytes)
            continue;
        if (bytes != exported && dxfFontResourceHasConflictingFace(exported, bytes))
            return info.fileName();
    }
    return {};
}

} // namespace Corva
