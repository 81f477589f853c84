#include "cad/fonts/staticinstance.h"

#include "cad/fonts/sfntassembly.h"
#include "cad/fonts/sfntbytes.h"

#include <QCryptographicHash>

#include <hb-subset.h>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

struct NameRecordBytes
{
    quint16 platform = 0;
    quint16 encoding = 0;
    quint16 language = 0;
    quint16 nameId = 0;
    QByteArray text;
};

QString joinWords(const QStringList& words)
{
    return words.join(QLatin1Char(' '));
}

QByteArray utf16be(const QString& text)
{
    QByteArray out;
    for (const QChar c : text) {
        detail::sfntAppendU16(out, c.unicode());
    }
    return out;
}

// Below HarfBuzz 7.0 there is no hb_subset_input_keep_everything: keep every code point,
// glyph, name and layout feature and script, drop no table, and pass unknown tables through.
void keepEverything(hb_subset_input_t* input)
{
    for (hb_subset_sets_t set : {HB_SUBSET_SETS_UNICODE, HB_SUBSET_SETS_GLYPH_INDEX,
                                 HB_SUBSET_SETS_NAME_ID, HB_SUBSET_SETS_NAME_LANG_ID,
                                 HB_SUBSET_SETS_LAYOUT_FEATURE_TAG,
                                 HB_SUBSET_SETS_LAYOUT_SCRIPT_TAG}) {
        hb_set_t* s = hb_subset_input_set(input, set);
        hb_set_clear(s);
        hb_set_invert(s);
    }
    hb_set_clear(hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG));
    hb_subset_input_set_flags(
        input, hb_subset_input_get_flags(input) | HB_SUBSET_FLAGS_NOTDEF_OUTLINE |
                   HB_SUBSET_FLAGS_GLYPH_NAMES | HB_SUBSET_FLAGS_NAME_LEGACY |
                   HB_SUBSET_FLAGS_NO_PRUNE_UNICODE_RANGES |
                   HB_SUBSET_FLAGS_PASSTHROUGH_UNRECOGNIZED);
}

int widthClass(double w)
{
    if (std::isnan(w)) {
        return 5;
    }
    static const double nominal[9] = {50, 62.5, 75, 87.5, 100, 112.5, 125, 150, 200};
    int best = 0;
    for (int i = 1; i < 9; ++i) {
        if (std::abs(nominal[i] - w) < std::abs(nominal[best] - w)) {
            best = i;
        }
    }
    return best + 1;
}

} // namespace

QString dxfVariableInstanceFamilyName(const QString& family, const QString& style,
                                      const QByteArray& seed)
{
    QString name = family.simplified();
    const QString simplifiedStyle = style.simplified();
    if (!simplifiedStyle.isEmpty() &&
        simplifiedStyle.compare(QLatin1String("Regular"), Qt::CaseInsensitive) != 0) {
        name += QLatin1Char(' ') + simplifiedStyle;
    }
    const QString suffix = QStringLiteral(" CV");
    if (name.size() <= 28) {
        return name + suffix;
    }
    static const std::pair<const char*, const char*> abbreviations[] = {
        {"SemiCondensed", "SemiCn"}, {"SemiExpanded", "SemiExp"}, {"ExtraCondensed", "XCn"},
        {"Condensed", "Cn"},         {"ExtraLight", "XLt"},       {"SemiLight", "SemiLt"},
        {"Semilight", "SemiLt"},     {"ExtraBold", "XBd"},        {"SemiBold", "SemiBd"},
        {"Semibold", "SemiBd"},      {"Variable", "Var"},         {"Display", "Disp"},
        {"Subheading", "Subhd"},     {"Heading", "Hd"},           {"Banner", "Bnr"},
        {"Italic", "It"},            {"Light", "Lt"},             {"Bold", "Bd"},
        {"Small", "Sm"}};
    const QStringList original = name.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList words = original;
    for (const auto& [word, shortForm] : abbreviations) {
        if (joinWords(words).size() + suffix.size() <= 31) {
            break;
        }
        for (QString& w : words) {
            if (w == QLatin1String(word)) {
                w = QLatin1String(shortForm);
            }
        }
    }
    if (joinWords(words).size() + suffix.size() <= 31) {
        return joinWords(words) + suffix;
    }
    const QString tag = QString::fromLatin1(
        QCryptographicHash::hash(seed, QCryptographicHash::Sha256).toHex().left(4));
    constexpr int limit = 31 - 3 - 4;
    words = original;
    while (joinWords(words).size() > limit) {
        int longest = -1;
        for (int i = 0; i < words.size(); ++i) {
            if (words.at(i).size() > 4 && (longest < 0 || words.at(i).size() > words.at(longest).size())) {
                longest = i;
            }
        }
        if (longest < 0) {
            break;
        }
        words[longest] = words.at(longest).left(4);
    }
    return joinWords(words).left(limit).trimmed() + suffix + tag;
}

namespace detail {

QByteArray coordinatesKey(const QList<double>& coordinates)
{
    QByteArray key;
    for (double c : coordinates) {
        key += QByteArray::number(c, 'g', 10) + ',';
    }
    return key;
}

QByteArray renamedNameTable(const QByteArray& oldTable, const QString& family, bool italic)
{
    static const quint16 replaced[] = {1, 2, 3, 4, 6, 16, 17, 18, 21, 22, 25};
    QList<NameRecordBytes> records;
    for (const SfntNameRecord& r : sfntNameRecords(oldTable)) {
        if (std::find(std::begin(replaced), std::end(replaced), r.nameId) == std::end(replaced)) {
            records.append({r.platform, r.encoding, r.language, r.nameId, r.text.toByteArray()});
        }
    }
    QString postScript;
    for (const QChar c : family) {
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9'))) {
            postScript.append(c);
        }
    }
    postScript = postScript.left(54);
    if (italic) {
        postScript += QStringLiteral("-Italic");
    }
    const QString subfamily = italic ? QStringLiteral("Italic") : QStringLiteral("Regular");
    const QList<std::pair<quint16, QString>> added = {
        {1, family},
        {2, subfamily},
        {3, postScript + QStringLiteral(";Corvantis")},
        {4, italic ? family + QStringLiteral(" Italic") : family},
        {6, postScript}};
    for (const auto& [id, text] : added) {
        records.append({3, 1, 0x0409, id, utf16be(text)});
    }
    std::stable_sort(records.begin(), records.end(), [](const NameRecordBytes& a, const NameRecordBytes& b) {
        return std::tie(a.platform, a.encoding, a.language, a.nameId) <
               std::tie(b.platform, b.encoding, b.language, b.nameId);
    });
    QByteArray out;
    sfntAppendU16(out, 0);
    sfntAppendU16(out, quint16(records.size()));
    sfntAppendU16(out, quint16(6 + 12 * records.size()));
    QByteArray strings;
    for (const NameRecordBytes& r : records) {
        sfntAppendU16(out, r.platform);
        sfntAppendU16(out, r.encoding);
        sfntAppendU16(out, r.language);
        sfntAppendU16(out, r.nameId);
        sfntAppendU16(out, quint16(r.text.size()));
        sfntAppendU16(out, quint16(strings.size()));
        strings.append(r.text);
    }
    return out + strings;
}

QByteArray harfbuzzInstance(const QByteArray& fontData, const QList<SfntAxis>& axes,
                            const QList<double>& coordinates)
{
    QByteArray bytes;
    hb_blob_t* blob = hb_blob_create(fontData.constData(), unsigned(fontData.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    if (hb_subset_input_t* input = hb_subset_input_create_or_fail()) {
        keepEverything(input);
        hb_subset_input_set_flags(input, hb_subset_input_get_flags(input) |
                                             HB_SUBSET_FLAGS_NO_HINTING |
                                             HB_SUBSET_FLAGS_RETAIN_GIDS);
        const qsizetype pinned = qMin(axes.size(), coordinates.size());
        for (qsizetype i = 0; i < pinned; ++i) {
            hb_subset_input_pin_axis_location(input, face, axes.at(i).tag,
                                              float(coordinates.at(i)));
        }
        if (hb_face_t* result = hb_subset_or_fail(face, input)) {
            hb_blob_t* out = hb_face_reference_blob(result);
            unsigned length = 0;
            const char* data = hb_blob_get_data(out, &length);
            if (data && length > 0) {
                bytes = QByteArray(data, qsizetype(length));
            }
            hb_blob_destroy(out);
            hb_face_destroy(result);
        }
        hb_subset_input_destroy(input);
    }
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return bytes;
}

QByteArray buildInstanceFont(const QByteArray& fontData, const QList<SfntAxis>& axes,
                             const QString& family, const QByteArray& fontKey,
                             const QString& candidateName, const QList<double>& coordinates,
                             QHash<QByteArray, QByteArray>* built)
{
    const QByteArray key = fontKey + coordinatesKey(coordinates);
    if (built) {
        const QByteArray known = built->value(key);
        if (!known.isEmpty()) {
            return known;
        }
    }
    SfntTables tables = parseSfnt(harfbuzzInstance(fontData, axes, coordinates));
    if (tables.isEmpty() || tables.contains("fvar") || tables.contains("gvar") ||
        !tables.contains("glyf")) {
        return {};
    }
    for (const char* tag : {"avar", "cvar", "HVAR", "VVAR", "MVAR", "STAT"}) {
        tables.remove(QByteArray(tag));
    }
    bool italic = false;
    const qsizetype count = qMin(axes.size(), coordinates.size());
    for (qsizetype i = 0; i < count; ++i) {
        const double w = coordinates.at(i);
        const quint32 tag = axes.at(i).tag;
        QByteArray& os2 = tables[QByteArrayLiteral("OS/2")];
        if (tag == sfntTag("wght") && os2.size() >= 8) {
            const double rounded = std::isfinite(w) ? std::round(w) : 1.0;
            sfntPutU16(os2, 4, quint16(std::clamp(rounded, 1.0, 1000.0)));
        } else if (tag == sfntTag("wdth") && os2.size() >= 8) {
            sfntPutU16(os2, 6, quint16(widthClass(w)));
        } else if (tag == sfntTag("ital")) {
            italic = italic || w >= 0.5;
        } else if (tag == sfntTag("slnt")) {
            italic = italic || std::abs(w) > 0.000001;
        }
        if (os2.isEmpty()) {
            tables.remove(QByteArrayLiteral("OS/2"));
        }
    }
    QStringList styleWords;
    for (const QString& word : candidateName.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word.compare(QLatin1String("Italic"), Qt::CaseInsensitive) == 0 ||
            word.compare(QLatin1String("Oblique"), Qt::CaseInsensitive) == 0) {
            italic = true;
        } else {
            styleWords.append(word);
        }
    }
    const QByteArray seed = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
    const QString familyName =
        dxfVariableInstanceFamilyName(family, styleWords.join(QLatin1Char(' ')), seed);
    tables[QByteArrayLiteral("name")] =
        renamedNameTable(tables.value(QByteArrayLiteral("name")), familyName, italic);
    if (tables.value(QByteArrayLiteral("OS/2")).size() >= 64) {
        QByteArray& os2 = tables[QByteArrayLiteral("OS/2")];
        quint16 selection = sfntU16(os2, 62);
        selection &= quint16(~((1u << 0) | (1u << 5) | (1u << 6) | (1u << 8) | (1u << 9)));
        selection |= italic ? quint16(1u << 0) : quint16(1u << 6);
        sfntPutU16(os2, 62, selection);
    }
    if (tables.value(QByteArrayLiteral("head")).size() >= 46) {
        QByteArray& head = tables[QByteArrayLiteral("head")];
        quint16 macStyle = sfntU16(head, 44) & quint16(~0x0003u);
        if (italic) {
            macStyle |= 0x0002;
        }
        sfntPutU16(head, 44, macStyle);
    }
    const QByteArray bytes = dxfAssembleSfnt(tables);
    if (built) {
        built->insert(key, bytes);
    }
    return bytes;
}

} // namespace detail
} // namespace Corva
