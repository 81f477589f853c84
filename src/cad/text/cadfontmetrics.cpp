#include "cad/text/cadfontmetrics.h"

#include "cad/text/cadfontservices.h"
#include "cad/text/shxregistry.h"

#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace CadFontMetrics {

namespace {

QRectF flippedInk(const QRectF& r)
{
    if (r.width() > 0 && r.height() > 0)
        return QRectF(r.left(), -(r.top() + r.height()), r.width(), r.height());
    return {};
}

QRectF shxInk(const Shx::Glyph* g, double scale)
{
    if (!g || !(g->inkBounds.width() > 0) || !(g->inkBounds.height() > 0))
        return {};
    const QRectF& r = g->inkBounds;
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale);
}

const QTransform& flipY()
{
    static const QTransform t(1, 0, 0, -1, 0, 0);
    return t;
}

} // namespace

bool Face::usable() const
{
    if (shx)
        return shx->loaded && (shx->above > 0 || shx->kind == Shx::Font::BigFont);
    return rawFont.isValid();
}

Face makeFace(const QRawFont& rawFont)
{
    Face face;
    face.rawFont = rawFont;
    if (!rawFont.isValid())
        return face;
    face.unitsPerEm = rawFont.unitsPerEm();
    face.rawFont.setPixelSize(face.unitsPerEm);
    const QRawFont& raw = face.rawFont;

    // "A" settles the cap height when its top lies above the baseline; otherwise "H" decides.
    for (const QString& probe : {QStringLiteral("A"), QStringLiteral("H")}) {
        const QList<quint32> idx = raw.glyphIndexesForString(probe);
        if (idx.isEmpty() || idx.first() == 0)
            continue;
        const double top = raw.boundingRect(idx.first()).top();
        face.capHeight = -top;
        if (probe == QLatin1String("H") || top < 0)
            break;
    }
    if (!(face.capHeight > 0))
        face.capHeight = raw.capHeight();

    const QByteArray hhea = raw.fontTable("hhea");
    if (hhea.size() >= 10) {
        const auto* d = reinterpret_cast<const uchar*>(hhea.constData());
        const double ascender = qFromBigEndian<qint16>(d + 4);
        const double descender = qFromBigEndian<qint16>(d + 6);
        const double gap = qFromBigEndian<qint16>(d + 8);
        face.ascent = ascender;
        face.descent = -descender;
        face.lineHeight = ascender - descender + (gap > 0 ? gap : 0.0);
    } else {
        face.ascent = raw.ascent();
        face.descent = raw.descent();
        face.lineHeight = raw.ascent() + raw.descent() + raw.leading();
    }
    return face;
}

Face makeShxFace(const Shx::FontPtr& shx, const Shx::FontPtr& bigFont)
{
    Face face;
    if (!shx || !shx->loaded || shx->above <= 0 || shx->kind == Shx::Font::BigFont)
        return face;
    face.shx = shx;
    const double a = shx->above;
    face.unitsPerEm = face.capHeight = face.ascent = a;
    face.descent = shx->below;
    face.lineHeight = a + shx->below;
    if (bigFont && bigFont->loaded && bigFont->kind == Shx::Font::BigFont) {
        face.bigFont = bigFont;
        face.bigFontScale = a / (bigFont->above > 0 ? bigFont->above : 8.0);
    }
    return face;
}

Run shape(const Face& face, const QString& text)
{
    Run run;
    if (face.shx) {
        const Shx::Font& main = *face.shx;
        run.glyphs.reserve(text.size());
        run.advances.reserve(text.size());
        run.inkRects.reserve(text.size());
        for (const QChar ch : text) {
            const char16_t c = ch.unicode();
            if (face.bigFont) {
                const quint32 k = main.codeFor(c);
                if (k == 0 || !main.shapes.contains(k)) {
                    const quint32 b = face.bigFont->bigCodeFor(c);
                    const Shx::Glyph* g = b ? face.bigFont->glyph(b) : nullptr;
                    if (g) {
                        const double advance = face.bigFontScale * g->advance;
                        run.glyphs.append(b | BigFontGlyphBit);
                        run.advances.append(advance);
                        run.inkRects.append(shxInk(g, face.bigFontScale));
                        run.width += advance;
                        continue;
                    }
                }
            }
            const quint32 s = main.shapeFor(c);
            const Shx::Glyph* g = s ? main.glyph(s) : nullptr;
            run.glyphs.append(s);
            run.advances.append(g ? g->advance : 0.0);
            run.inkRects.append(g ? g->inkBounds : QRectF());
            run.width += g ? g->advance : 0.0;
        }
        return run;
    }
    if (!face.rawFont.isValid() || text.isEmpty())
        return run;
    const QRawFont& raw = face.rawFont;
    run.glyphs = raw.glyphIndexesForString(text);
    const QList<QPointF> adv = raw.advancesForGlyphIndexes(run.glyphs, QRawFont::UseDesignMetrics);
    run.advances.reserve(run.glyphs.size());
    run.inkRects.reserve(run.glyphs.size());
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
        const double a = i < adv.size() ? adv.at(i).x() : 0.0;
        run.advances.append(a);
        run.width += a;
        run.inkRects.append(flippedInk(raw.boundingRect(run.glyphs.at(i))));
    }
    return run;
}

void applyTracking(const Face& face, Run& run, double tracking)
{
    if (!std::isfinite(tracking) || std::abs(tracking - 1.0) < 1e-9 || run.glyphs.isEmpty())
        return;
    const double t = std::clamp(tracking, 0.75, 4.0);
    run.width = 0.0;
    if (face.shx) {
        for (double& a : run.advances) {
            a *= t;
            run.width += a;
        }
    } else {
        if (face.rawFont.isValid()) {
            const QList<QPointF> kerned = face.rawFont.advancesForGlyphIndexes(
                run.glyphs, QRawFont::LayoutFlags(QRawFont::KernedAdvances | QRawFont::UseDesignMetrics));
            const qsizetype n = std::min(kerned.size(), run.advances.size());
            for (qsizetype i = 0; i < n; ++i) {
                if (run.glyphs.at(i) != 0)
                    run.advances[i] = kerned.at(i).x();
            }
        }
        const double extra = (t - 1.0) * face.unitsPerEm * 0.5;
        for (double& a : run.advances) {
            a += extra;
            run.width += a;
        }
        run.trackingExtra = extra;
    }
    run.tracking = t;
}

QPainterPath glyphPath(const Face& face, quint32 glyph)
{
    if ((glyph & BigFontGlyphBit) && face.bigFont) {
        const QPainterPath p = face.bigFont->outline(glyph & ~BigFontGlyphBit);
        return QTransform::fromScale(face.bigFontScale, face.bigFontScale).map(p);
    }
    if (face.shx)
        return face.shx->outline(glyph);
    if (face.rawFont.isValid())
        return face.rawFont.pathForGlyph(glyph);
    return {};
}

QPainterPath glyphStrokes(const Face& face, quint32 glyph)
{
    if ((glyph & BigFontGlyphBit) && face.bigFont) {
        const Shx::Glyph* g = face.bigFont->glyph(glyph & ~BigFontGlyphBit);
        if (!g)
            return {};
        return QTransform::fromScale(face.bigFontScale, -face.bigFontScale).map(g->path);
    }
    if (face.shx) {
        const Shx::Glyph* g = face.shx->glyph(glyph);
        return g ? flipY().map(g->path) : QPainterPath();
    }
    return {};
}

} // namespace CadFontMetrics

namespace CadPaperText::detail {

namespace {

struct FaceCache
{
    QHash<QString, CadFontMetrics::FacePtr> faces;
    quint64 generation = 0;
};

// Marks that change size, decoration or spacing but not the glyphs.
constexpr CadFont::Tag kSizeAndStyleMarks[] = {"CVcp", "CVpx", "CVob", "CVls",
                                               "CVtk", "CVbf", "CVbm", "CVbs"};

} // namespace

CadFontMetrics::FacePtr cadFace(const CadFont& font)
{
    thread_local FaceCache cache;
    const quint64 generation = CadFontServices::generation();
    if (cache.generation != generation) {
        cache.faces.clear();
        cache.generation = generation;
    }
    if (const Shx::FontPtr shx = Shx::taggedFont(font)) {
        const Shx::FontPtr big = Shx::taggedBigFont(font);
        const QString key = QStringLiteral("shx:") + shx->path + QChar(0x1F) + (big ? big->path : QString());
        if (const auto it = cache.faces.constFind(key); it != cache.faces.cend())
            return it.value();
        if (cache.faces.size() > 512)
            cache.faces.clear();
        auto face = std::make_shared<const CadFontMetrics::Face>(CadFontMetrics::makeShxFace(shx, big));
        cache.faces.insert(key, face);
        return face;
    }
    CadFont copy = font;
    copy.font().setPixelSize(1000);
    copy.font().setStretch(0);
    copy.font().setUnderline(false);
    copy.font().setOverline(false);
    copy.font().setStrikeOut(false);
    for (const CadFont::Tag tag : kSizeAndStyleMarks)
        copy.unsetFeature(tag);
    const QString key = copy.key();
    if (const auto it = cache.faces.constFind(key); it != cache.faces.cend())
        return it.value();
    if (cache.faces.size() > 512)
        cache.faces.clear();
    auto face = std::make_shared<const CadFontMetrics::Face>(
        CadFontMetrics::makeFace(QRawFont::fromFont(copy.font())));
    cache.faces.insert(key, face);
    return face;
}

} // namespace CadPaperText::detail

double paperFontCapHeight(const CadFont& font, const QFontMetricsF& metrics)
{
    auto good = [](double v) { return std::isfinite(v) && v > 0; };
    const QFont& f = font.font();
    if (font.isFeatureSet("CVcp") && font.isFeatureSet("CVpx") && f.pixelSize() >= 1
        && font.featureValue("CVpx") == quint32(f.pixelSize())) {
        const double memo = font.featureValue("CVcp") / 10000.0;
        if (good(memo))
            return memo;
    }
    if (good(metrics.capHeight()))
        return metrics.capHeight();
    const QRawFont raw = QRawFont::fromFont(f);
    if (raw.isValid()) {
        const QList<quint32> idx = raw.glyphIndexesForString(QStringLiteral("A"));
        if (!idx.isEmpty()) {
            const double top = raw.pathForGlyph(idx.first()).simplified().boundingRect().top();
            if (std::isfinite(top) && top < 0)
                return -top;
        }
    }
    if (good(metrics.ascent()))
        return metrics.ascent();
    return f.pixelSize() > 1 ? double(f.pixelSize()) : 1.0;
}

} // namespace Corva
