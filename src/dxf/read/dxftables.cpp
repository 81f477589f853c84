#include "dxf/read/cadtextservices.h"
#include "dxf/read/dxfreadinternal.h"

namespace Corva::NativeDxfReader {

using namespace detail;

namespace {

// Walks the records of one table: `onField` sees each pair of the current record,
// `store` is called when a record ends by a new record keyword or ENDTAB.
template<typename Record, typename OnField, typename Store>
void walkTable(const Pairs& pairs, int& index, QLatin1String keyword, OnField onField,
               Store store)
{
    const int n = int(pairs.size());
    std::optional<Record> current;
    for (; index < n; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (p.code == 0) {
            if (isKeyword(p.value, QLatin1String("ENDSEC")))
                return;
            if (isKeyword(p.value, QLatin1String("ENDTAB"))) {
                if (current)
                    store(*current);
                return;
            }
            if (isKeyword(p.value, keyword)) {
                if (current)
                    store(*current);
                current.emplace();
                continue;
            }
        }
        if (current)
            onField(*current, p);
    }
}

} // namespace

QString styleFontFileWithShxDefault(const QString& fontFile, bool hasTrueTypeFace)
{
    const QString trimmed = fontFile.trimmed();
    if (hasTrueTypeFace || trimmed.isEmpty())
        return fontFile;
    QString slashed = trimmed;
    slashed.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString last = slashed.mid(slashed.lastIndexOf(QLatin1Char('/')) + 1);
    if (last.isEmpty() || !last.contains(QLatin1Char('.')))
        return trimmed + QStringLiteral(".shx");
    return fontFile;
}

QString fontNameFromStyle(const QString& styleName, const StyleMap& styles)
{
    if (styleName.isEmpty())
        return QStringLiteral("Arial");
    auto it = styles.constFind(styleName);
    if (it == styles.cend()) {
        for (auto s = styles.cbegin(); s != styles.cend(); ++s)
            if (s.key().compare(styleName, Qt::CaseInsensitive) == 0) {
                it = s;
                break;
            }
    }
    if (it == styles.cend())
        return TextServices::resolvedFontFamily(styleName, false);
    const DxfStyle& style = it.value();
    if (!style.fontFamily.isEmpty())
        return TextServices::resolvedFontFamily(style.fontFamily, false);
    if (!style.fontFile.isEmpty())
        return TextServices::resolvedFontFamily(
            style.fontFile,
            style.fontFile.trimmed().endsWith(QLatin1String(".shx"), Qt::CaseInsensitive));
    return TextServices::resolvedFontFamily(styleName, false);
}

StyleMap parseStyleTable(const Pairs& pairs, int& index)
{
    StyleMap styles;
    walkTable<DxfStyle>(
        pairs, index, QLatin1String("STYLE"),
        [](DxfStyle& s, const GroupPair& p) {
            switch (p.code) {
            case 2: s.name = ownedDxfString(p.value); break;
            case 5: s.handle = ownedDxfString(p.value); break;
            case 3: s.fontFile = ownedDxfString(p.value); break;
            case 4: s.bigfontFile = ownedDxfString(p.value); break;
            case 40: s.height = dxfDouble(p.value); break;
            case 41: s.widthFactor = dxfDouble(p.value); break;
            case 50: s.oblique = dxfDouble(p.value); break;
            case 1000:
                if (!p.value.trimmed().isEmpty())
                    s.fontFamily = ownedDxfString(p.value);
                break;
            case 1071:
                s.fontFlags = dxfInt(p.value);
                s.bold = (s.fontFlags & 0x2000000) != 0;
                s.italic = (s.fontFlags & 0x1000000) != 0;
                break;
            default: break;
            }
        },
        [&styles](const DxfStyle& s) {
            if (!s.name.isEmpty())
                styles.insert(s.name, s);
        });
    for (DxfStyle& s : styles) {
        s.fontFile = styleFontFileWithShxDefault(s.fontFile, !s.fontFamily.trimmed().isEmpty());
        s.bigfontFile = styleFontFileWithShxDefault(s.bigfontFile, false);
    }
    for (auto it = styles.begin(); it != styles.end(); ++it) {
        DxfStyle& s = it.value();
        s.fontFamily = fontNameFromStyle(it.key(), styles);
        if (!s.bold && !s.italic) {
            const QString name = s.name.toLower();
            const QString file = s.fontFile.toLower();
            if (name.contains(QLatin1String("bold")) || name.contains(QLatin1String("negrita"))
                || file.contains(QLatin1String("bd.")) || file.contains(QLatin1String("bold"))
                || file.contains(QLatin1String("bi.")))
                s.bold = true;
            if (name.contains(QLatin1String("italic")) || name.contains(QLatin1String("cursiva"))
                || name.contains(QLatin1String("oblique"))
                || file.endsWith(QLatin1String("i.ttf")) || file.endsWith(QLatin1String("i.otf"))
                || file.contains(QLatin1String("italic")) || file.contains(QLatin1String("bi.")))
                s.italic = true;
        }
    }
    return styles;
}

LayerMap parseLayerTable(const Pairs& pairs, int& index)
{
    LayerMap layers;
    walkTable<DxfLayerInfo>(
        pairs, index, QLatin1String("LAYER"),
        [](DxfLayerInfo& l, const GroupPair& p) {
            switch (p.code) {
            case 2: l.name = ownedDxfString(p.value); break;
            case 5: l.handle = ownedDxfString(p.value).trimmed().toUpper(); break;
            case 6: {
                const QString t = ownedDxfString(p.value).trimmed();
                l.linetype = t.isEmpty() ? QStringLiteral("Continuous") : t;
                break;
            }
            case 62: l.color = dxfInt(p.value); break;
            case 70: l.frozen = (dxfInt(p.value) & 1) != 0; break;
            case 370: l.lineWeight = dxfInt(p.value); break;
            case 420: l.trueColor = dxfInt(p.value); break;
            default: break;
            }
        },
        [&layers](DxfLayerInfo l) {
            if (l.name.isEmpty())
                return;
            l.off = l.color < 0;
            if (l.frozen && l.color >= 0)
                l.color = l.color == 0 ? -7 : -l.color;
            layers.insert(l.name, l);
        });
    return layers;
}

QMap<QString, QString> parseBlockRecordTable(const Pairs& pairs, int& index)
{
    struct Record
    {
        QString name;
        QString handle;
    };
    QMap<QString, QString> records;
    walkTable<Record>(
        pairs, index, QLatin1String("BLOCK_RECORD"),
        [](Record& r, const GroupPair& p) {
            if (p.code == 2)
                r.name = ownedDxfString(p.value);
            else if (p.code == 5)
                r.handle = ownedDxfString(p.value).toUpper();
        },
        [&records](const Record& r) {
            if (!r.name.isEmpty() && !r.handle.isEmpty())
                records.insert(r.name, r.handle);
        });
    return records;
}

QList<LayoutInfo> parseLayoutObjects(const Pairs& pairs, int& index)
{
    QList<LayoutInfo> layouts;
    const int n = int(pairs.size());
    while (index < n) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        if (p.code != 0) {
            ++index;
            continue;
        }
        if (isKeyword(p.value, QLatin1String("ENDSEC"))) {
            ++index;
            return layouts;
        }
        if (!isKeyword(p.value, QLatin1String("LAYOUT"))) {
            index = nextCode0(pairs, index + 1);
            continue;
        }
        LayoutInfo info;
        bool marker = false;
        int i = index + 1;
        for (; i < n && pairs.at(i).code != 0; ++i) {
            checkReadCancellation();
            const GroupPair& q = pairs.at(i);
            if (!marker) {
                marker = q.code == 100 && isKeyword(q.value, QLatin1String("AcDbLayout"));
                continue;
            }
            if (q.code == 1 && info.name.isEmpty())
                info.name = ownedDxfString(q.value);
            else if (q.code == 330)
                info.ownerHandle = ownedDxfString(q.value).toUpper();
            else if (q.code == 71 && info.tabOrder < 0)
                info.tabOrder = dxfInt(q.value);
        }
        if (!info.name.isEmpty() && index + 1 < n)
            layouts.append(info);
        index = i;
    }
    return layouts;
}

} // namespace Corva::NativeDxfReader
