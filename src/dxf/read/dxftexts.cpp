#include "dxf/read/cadtextservices.h"
#include "dxf/read/dxfreadinternal.h"

#include <QRegularExpression>

namespace Corva {

namespace {

struct DecorationState
{
    bool underline = false;
    bool overline = false;
    bool strikeOut = false;
    double tracking = 1.0;
};

struct DecorationScan
{
    bool any = false;
    bool underline = true;
    bool overline = true;
    bool strikeOut = true;
    double tracking = 1.0;
    bool trackingUniform = true;

    void visible(const DecorationState& s)
    {
        underline = underline && s.underline;
        overline = overline && s.overline;
        strikeOut = strikeOut && s.strikeOut;
        if (!any)
            tracking = s.tracking;
        else if (std::abs(s.tracking - tracking) > 1e-9)
            trackingUniform = false;
        any = true;
    }

    CadTextDecoration result() const
    {
        CadTextDecoration out;
        if (!any)
            return out;
        out.underline = underline;
        out.overline = overline;
        out.strikeout = strikeOut;
        out.tracking = trackingUniform ? tracking : 1.0;
        return out;
    }
};

qsizetype afterSemicolon(const QString& t, qsizetype from)
{
    const qsizetype semi = t.indexOf(QLatin1Char(';'), from);
    return semi < 0 ? t.size() : semi + 1;
}

} // namespace

CadTextDecoration cadTextDecorationFromCodes(const QString& text, bool mtext)
{
    DecorationScan scan;
    DecorationState state;
    QList<DecorationState> stack;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (!mtext) {
            if (c == QLatin1Char('%') && i + 2 < n && text.at(i + 1) == QLatin1Char('%')) {
                const char16_t k = text.at(i + 2).toLower().unicode();
                if (k == u'u')
                    state.underline = !state.underline;
                else if (k == u'o')
                    state.overline = !state.overline;
                else if (k == u'k')
                    state.strikeOut = !state.strikeOut;
                else if (k == u'c' || k == u'd' || k == u'p' || k == u'%')
                    scan.visible(state);
                else {
                    scan.visible(state); // an ordinary '%'
                    ++i;
                    continue;
                }
                i += 3;
                continue;
            }
            if (!c.isSpace())
                scan.visible(state);
            ++i;
            continue;
        }
        if (c == QLatin1Char('{')) {
            stack.append(state);
            ++i;
            continue;
        }
        if (c == QLatin1Char('}')) {
            if (!stack.isEmpty())
                state = stack.takeLast();
            ++i;
            continue;
        }
        if (c == QLatin1Char('^') && i + 1 < n) {
            i += 2;
            continue;
        }
        if (c == QLatin1Char('\\') && i + 1 < n) {
            const char16_t e = text.at(i + 1).unicode();
            switch (e) {
            case u'L': state.underline = true; i += 2; break;
            case u'l': state.underline = false; i += 2; break;
            case u'O': state.overline = true; i += 2; break;
            case u'o': state.overline = false; i += 2; break;
            case u'K': state.strikeOut = true; i += 2; break;
            case u'k': state.strikeOut = false; i += 2; break;
            case u'P':
            case u'~': i += 2; break;
            case u'S':
                scan.visible(state);
                i = afterSemicolon(text, i + 2);
                break;
            case u'T': {
                const qsizetype semi = text.indexOf(QLatin1Char(';'), i + 2);
                const qsizetype stop = semi < 0 ? n : semi;
                QString v = text.mid(i + 2, stop - (i + 2)).trimmed();
                if (v.endsWith(QLatin1Char('x')) || v.endsWith(QLatin1Char('X')))
                    v.chop(1);
                bool ok = false;
                const double t = v.toDouble(&ok);
                if (ok && std::isfinite(t) && t > 0.0)
                    state.tracking = std::clamp(t, 0.75, 4.0);
                i = semi < 0 ? n : semi + 1;
                break;
            }
            case u'U':
                scan.visible(state);
                i = std::min(n, i + 2 + 5);
                break;
            case u'\\':
            case u'{':
            case u'}':
                scan.visible(state);
                i += 2;
                break;
            default:
                if (QStringView(u"ACFHQWpfchqw").contains(QChar(e)))
                    i = afterSemicolon(text, i + 2);
                else
                    i += 2;
                break;
            }
            continue;
        }
        if (!c.isSpace())
            scan.visible(state);
        ++i;
    }
    return scan.result();
}

QList<int> cadParagraphAlignmentsFromCadCodes(const QString& source)
{
    QString t = source;
    t.replace(QLatin1String("\\\\"), QLatin1String("  "));
    t.replace(QLatin1String("\\{"), QLatin1String("  "));
    t.replace(QLatin1String("\\}"), QLatin1String("  "));
    QList<int> list{0};
    int current = 0;
    bool seen = false;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i + 2 < n) {
        if (t.at(i) == QLatin1Char('\\') && t.at(i + 1) == QLatin1Char('p')) {
            const qsizetype semi = t.indexOf(QLatin1Char(';'), i + 2);
            if (semi < 0)
                break;
            QString body = t.mid(i + 2, semi - (i + 2)).trimmed();
            if (body.startsWith(QLatin1Char('x')))
                body.remove(0, 1);
            for (const QString& rawPart : body.split(QLatin1Char(','))) {
                const QString part = rawPart.trimmed();
                if (part.size() < 2 || part.at(0) != QLatin1Char('q'))
                    continue;
                int a = 0;
                switch (part.at(1).toLower().unicode()) {
                case 'l': a = 1; break;
                case 'c': a = 2; break;
                case 'r': a = 3; break;
                case 'j': a = 4; break;
                case 'd': a = 5; break;
                default: break;
                }
                if (a != 0) {
                    current = a;
                    list.last() = a;
                    seen = true;
                }
            }
            i = semi + 1;
            continue;
        }
        if (t.at(i) == QLatin1Char('\\') && t.at(i + 1) == QLatin1Char('P')) {
            list.append(current);
            i += 2;
            continue;
        }
        ++i;
    }
    return seen ? list : QList<int>();
}

namespace NativeDxfReader {

using namespace detail;

QList<int> mtextParagraphAlignments(const QString& text)
{
    QList<int> list = cadParagraphAlignmentsFromCadCodes(text);
    if (list.isEmpty())
        return list;
    const QString plain = TextServices::plainTextFromCadCodes(text, true);
    int leading = 0;
    for (QChar c : plain) {
        if (c == QLatin1Char('\r'))
            continue;
        if (c != QLatin1Char('\n'))
            break;
        ++leading;
    }
    const int drop = std::min<int>(leading, int(list.size()) - 1);
    list.remove(0, drop);
    return list;
}

QString mtextContentWithoutEdgeBreaks(const QString& text)
{
    qsizetype b = 0;
    qsizetype e = text.size();
    auto isBreak = [](QChar c) { return c == QLatin1Char('\n') || c == QLatin1Char('\r'); };
    while (b < e && isBreak(text.at(b)))
        ++b;
    while (e > b && isBreak(text.at(e - 1)))
        --e;
    const QString rest = text.mid(b, e - b);
    return rest.trimmed().isEmpty() ? QString() : rest;
}

namespace {

const DxfStyle* findStyle(const StyleMap& styles, const QString& name)
{
    auto it = styles.constFind(name);
    if (it != styles.cend())
        return &it.value();
    for (auto s = styles.cbegin(); s != styles.cend(); ++s)
        if (s.key().compare(name, Qt::CaseInsensitive) == 0)
            return &s.value();
    return nullptr;
}

void strokeFontBold(const DxfStyle* style, DxfBridge::DxfText& t)
{
    if (style && TextServices::fontFileIsStrokeFont(style->fontFile) && t.lineweight >= 30
        && std::isfinite(t.height) && t.height > 0.0 && t.lineweight / 100.0 >= t.height * 0.1)
        t.bold = true;
}

void takeStyle(const DxfStyle* style, DxfBridge::DxfText& t)
{
    if (!style)
        return;
    t.fontFile = style->fontFile;
    t.bigFontFile = style->bigfontFile;
    t.fontFamily = style->fontFamily;
    t.bold = style->bold;
    t.italic = style->italic;
}

const QRegularExpression& fontCodeRe()
{
    static const QRegularExpression re(QStringLiteral("\\\\[fF]([^;]*);"));
    return re;
}

} // namespace

void parseText(const Pairs& pairs, int& index, const StyleMap& styles, ReadResult& result)
{
    const int n = int(pairs.size());
    DxfValueGuard num;
    DxfBridge::DxfText t;
    QString content;
    bool has11 = false, has21 = false, has31 = false;
    double align[3] = {0, 0, 0};
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        switch (p.code) {
        case 1: content = p.value; break;
        case 5: t.handle = p.value; break;
        case 7: t.styleName = p.value; break;
        case 8: t.layer = p.value; break;
        case 10: t.position.x = num(p.value); break;
        case 20: t.position.y = num(p.value); break;
        case 30: t.position.z = num(p.value); break;
        case 11: align[0] = num(p.value); has11 = true; break;
        case 21: align[1] = num(p.value); has21 = true; break;
        case 31: align[2] = num(p.value); has31 = true; break;
        case 40: t.height = num(p.value); break;
        case 41: t.widthFactor = num(p.value); break;
        case 50: t.rotation = num(p.value); break;
        case 51: t.obliqueAngle = num(p.value); break;
        case 62: t.colorAci = dxfInt(p.value); break;
        case 420: t.trueColor = dxfInt(p.value); break;
        case 370: t.lineweight = dxfInt(p.value); break;
        case 71: t.generationFlags = dxfInt(p.value); break;
        case 72: t.horizontalAlignment = dxfInt(p.value); break;
        case 73: t.verticalAlignment = dxfInt(p.value); break;
        default: break;
        }
    }
    if (num.bad || content.isEmpty())
        return;
    t.text = ownedDxfString(content);
    t.handle = ownedDxfString(t.handle);
    t.layer = internedLayerName(t.layer);
    t.styleName = ownedDxfString(t.styleName);
    const CadTextDecoration deco = cadTextDecorationFromCodes(t.text, false);
    t.underline = deco.underline;
    t.overline = deco.overline;
    t.strikeOut = deco.strikeout;
    t.hasAlignmentPoint = has11 || has21 || has31;
    t.alignmentPoint = Vec3{has11 ? align[0] : t.position.x, has21 ? align[1] : t.position.y,
                            has31 ? align[2] : t.position.z};
    if (t.styleName.isEmpty())
        t.styleName = QStringLiteral("Standard");
    const DxfStyle* style = findStyle(styles, t.styleName);
    takeStyle(style, t);
    if (style && !t.bold)
        strokeFontBold(style, t);
    if (t.fontFamily.isEmpty())
        t.fontFamily = fontNameFromStyle(t.styleName, styles);
    if (!(std::isfinite(t.widthFactor) && t.widthFactor > 0.0))
        t.widthFactor = 1.0;
    t.order = result.nextOrder++;
    result.texts.append(std::move(t));
}

void parseMText(const Pairs& pairs, int& index, const StyleMap& styles, ReadResult& result)
{
    static const QRegularExpression widthRe(QStringLiteral("\\\\W([0-9]*\\.?[0-9]+);"));
    static const QRegularExpression obliqueRe(
        QStringLiteral("\\\\Q([-+]?[0-9]*\\.?[0-9]+);"));
    static const QRegularExpression indentRe(QStringLiteral(
        "^(?:[{}]|\\\\[ACFHQTWfhqcw][^;]*;)*\\\\pxi(-?[0-9]*\\.?[0-9]+(?:[eE][-+]?[0-9]+)?),"
        "l0,r0,ql(?:,t[0-9.eE+-]+(?:,[0-9.eE+-]+)*)?(?:,a[0-9.eE+-]+)?;"));

    const int n = int(pairs.size());
    DxfValueGuard num;
    DxfBridge::DxfText t;
    t.entityType = QStringLiteral("MTEXT");
    QString raw;
    bool hasRotation = false;
    bool embedded = false;
    bool spacingStyleSet = false;
    for (; index < n && pairs.at(index).code != 0; ++index) {
        checkReadCancellation();
        const GroupPair& p = pairs.at(index);
        switch (p.code) {
        case 1:
        case 3: raw += p.value; break;
        case 5: t.handle = p.value; break;
        case 7: t.styleName = p.value; break;
        case 8: t.layer = p.value; break;
        case 10: t.position.x = num(p.value); break;
        case 20: t.position.y = num(p.value); break;
        case 30: t.position.z = num(p.value); break;
        case 11: t.direction.x = num(p.value); break;
        case 21: t.direction.y = num(p.value); break;
        case 31: t.direction.z = num(p.value); break;
        case 40: t.height = num(p.value); break;
        case 41:
            t.widthFactor = num(p.value);
            t.referenceWidthSet = true;
            break;
        case 44: t.lineSpacingFactor = num(p.value); break;
        case 45: if (!embedded) t.backgroundScale = num(p.value); break;
        case 50:
            t.rotation = num(p.value);
            hasRotation = true;
            break;
        case 62: t.colorAci = dxfInt(p.value); break;
        case 420: t.trueColor = dxfInt(p.value); break;
        case 370: t.lineweight = dxfInt(p.value); break;
        case 63: if (!embedded) t.backgroundColorAci = dxfInt(p.value); break;
        case 71: t.attachment = dxfInt(p.value); break;
        case 73:
            if (!spacingStyleSet) {
                const int v = dxfInt(p.value);
                if (v == 1 || v == 2) {
                    t.lineSpacingStyle = v;
                    spacingStyleSet = true;
                }
            }
            break;
        case 90: if (!embedded) t.backgroundFlags = dxfInt(p.value); break;
        case 101: embedded = true; break;
        case 421: if (!embedded) t.backgroundTrueColor = dxfInt(p.value); break;
        default: break;
        }
    }
    if (num.bad || raw.isEmpty())
        return;
    raw = ownedDxfString(raw);
    const CadTextDecoration deco = cadTextDecorationFromCodes(raw, true);
    t.underline = deco.underline;
    t.overline = deco.overline;
    t.strikeOut = deco.strikeout;
    t.tracking = deco.tracking;

    const QRegularExpressionMatch font = fontCodeRe().match(raw);
    QString face;
    bool b1 = false, i1 = false;
    if (font.hasMatch()) {
        const QStringList parts = font.captured(1).split(QLatin1Char('|'));
        face = parts.isEmpty() ? QString() : parts.first().trimmed();
        b1 = parts.contains(QLatin1String("b1"));
        i1 = parts.contains(QLatin1String("i1"));
    }
    const QRegularExpressionMatch width = widthRe.match(raw);
    if (width.hasMatch()) {
        const double w = width.captured(1).toDouble();
        if (std::isfinite(w) && w > 0.05)
            t.inlineWidthFactor = w;
    }
    bool ownOblique = false;
    const QRegularExpressionMatch oblique = obliqueRe.match(raw);
    if (oblique.hasMatch()) {
        const double q = oblique.captured(1).toDouble();
        if (std::isfinite(q)) {
            t.obliqueAngle = q;
            ownOblique = true;
        }
    }
    {
        QString copy = raw;
        copy.replace(QLatin1String("\\\\"), QString(2, QChar(1)));
        const QStringList paragraphs = copy.split(QLatin1String("\\P"));
        QList<double> indents;
        bool all = true;
        for (const QString& para : paragraphs) {
            const QRegularExpressionMatch m = indentRe.match(para);
            bool ok = false;
            const double v = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0.0;
            if (!m.hasMatch() || !ok || !std::isfinite(v)) {
                all = false;
                break;
            }
            indents.append(v);
        }
        if (all)
            t.paragraphIndents = indents;
    }
    t.paragraphAlignments = mtextParagraphAlignments(raw);
    t.text = mtextContentWithoutEdgeBreaks(TextServices::plainTextFromCadCodes(raw, true));
    if (t.text.isEmpty())
        return;
    t.handle = ownedDxfString(t.handle);
    t.layer = internedLayerName(t.layer);
    t.styleName = ownedDxfString(t.styleName);
    if (t.styleName.isEmpty())
        t.styleName = QStringLiteral("Standard");
    if (!hasRotation && std::isfinite(t.direction.x) && std::isfinite(t.direction.y)
        && (std::abs(t.direction.x) > 1e-12 || std::abs(t.direction.y) > 1e-12))
        t.rotation = std::atan2(t.direction.y, t.direction.x) * 180.0 / M_PI;
    const DxfStyle* style = findStyle(styles, t.styleName);
    takeStyle(style, t);
    if (style && !ownOblique && std::isfinite(style->oblique))
        t.obliqueAngle = style->oblique;
    if (t.fontFamily.isEmpty())
        t.fontFamily = fontNameFromStyle(t.styleName, styles);
    if (font.hasMatch()) {
        if (!face.isEmpty()) {
            const QString family = fontNameFromStyle(face, StyleMap());
            if (face.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive)) {
                t.fontFile = face;
                t.bigFontFile.clear();
            } else if (family.compare(t.fontFamily, Qt::CaseInsensitive) != 0
                       || t.fontFile.trimmed().endsWith(QLatin1String(".shx"),
                                                        Qt::CaseInsensitive)) {
                t.fontFile.clear();
                t.bigFontFile.clear();
            }
            t.fontFamily = family;
        }
        t.bold = b1;
        t.italic = i1;
    } else if (!t.bold) {
        strokeFontBold(style, t);
    }
    t.order = result.nextOrder++;
    result.texts.append(std::move(t));
}

} // namespace NativeDxfReader

} // namespace Corva
