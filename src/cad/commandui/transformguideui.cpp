#include "cad/commandui/transformguideui.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace Corva::TransformGuideUi {

namespace {

QColor rgba(int r, int g, int b, int a)
{
    return QColor(r, g, b, a);
}

double advance(const QFont& font, const QString& text)
{
    return QFontMetricsF(font).horizontalAdvance(text);
}

double capHeight(const QFont& font)
{
    return QFontMetricsF(font).capHeight();
}

QFont partFont(const Part& part)
{
    return guideFont(part.pixelSize, part.weight, part.fixedFont);
}

QRectF boxAround(const QPointF& centre, const QSizeF& size, double grow)
{
    return QRectF(centre.x() - size.width() / 2.0 - grow, centre.y() - size.height() / 2.0 - grow,
                  size.width() + 2.0 * grow, size.height() + 2.0 * grow);
}

// The first candidate with no cost at all wins at once; otherwise the cheapest, earlier ones
// preferred by a small index penalty. When nothing fits the first candidate is kept.
QPointF choose(const QList<QPointF>& centres, const QSizeF& size, double grow, const Obstacles& obstacles)
{
    int best = 0;
    double bestCost = std::numeric_limits<double>::infinity();
    for (int i = 0; i < centres.size(); ++i) {
        const double cost = placementCost(boxAround(centres.at(i), size, grow), obstacles);
        if (cost == 0.0)
            return centres.at(i);
        const double ranked = cost + 0.001 * i;
        if (ranked < bestCost) {
            bestCost = ranked;
            best = i;
        }
    }
    return centres.value(best);
}

const QColor kReadingMuted = rgba(233, 239, 233, 158);
const QColor kLabelGreen = rgba(143, 214, 147, 255);
const QColor kNoteText = rgba(233, 239, 233, 184);

QFont readingNumberFont()
{
    return guideFont(11, 600);
}

QFont readingTextFont()
{
    return guideFont(11, 500);
}

QFont readingFont(ReadingSegment::Kind kind)
{
    switch (kind) {
    case ReadingSegment::Label:
        return guideFont(10, 600);
    case ReadingSegment::Note:
        return guideFont(11, 400);
    case ReadingSegment::Value:
        break;
    }
    return readingTextFont();
}

const QRegularExpression& numberPattern()
{
    static const QRegularExpression pattern(QStringLiteral("[-+]?\\d+(?:[.,]\\d+)?"));
    return pattern;
}

struct Run
{
    QString text;
    bool number = false;
};

QList<Run> valueRuns(const QString& text)
{
    QList<Run> runs;
    qsizetype at = 0;
    auto it = numberPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        runs.append(Run{text.mid(at, m.capturedStart() - at), false});
        runs.append(Run{m.captured(), true});
        at = m.capturedEnd();
    }
    runs.append(Run{text.mid(at), false});
    return runs;
}

double segmentWidth(const ReadingSegment& segment)
{
    if (segment.kind != ReadingSegment::Value)
        return advance(readingFont(segment.kind), segment.text);
    double w = 0.0;
    for (const Run& run : valueRuns(segment.text))
        w += advance(run.number ? readingNumberFont() : readingTextFont(), run.text);
    return w;
}

const QString kMiddleDot = QString(QChar(0x00B7));
const QString kReturnKey = QString(QChar(0x21A9));

bool isHintKeyName(const QString& word)
{
    static const QStringList names{QStringLiteral("Esc"), QStringLiteral("Enter"), QStringLiteral("Intro"),
                                   QStringLiteral("Mayús"), QStringLiteral("Shift"), QStringLiteral("Tab"),
                                   QStringLiteral("Espacio"), QStringLiteral("Backspace"), QStringLiteral("Supr")};
    return names.contains(word);
}

struct KeyOfPiece
{
    bool hasKey = false;
    QString key;
    QString rest;
};

KeyOfPiece dialogKey(const QString& piece)
{
    static const QStringList named{QStringLiteral("Tab"), QStringLiteral("Esc"), QStringLiteral("Mayús"),
                                   QStringLiteral("Shift"), QStringLiteral("Espacio"), QStringLiteral("Supr"),
                                   QStringLiteral("Backspace")};
    const qsizetype space = piece.indexOf(QLatin1Char(' '));
    const QString first = space < 0 ? piece : piece.left(space);
    const QString rest = space < 0 ? QString() : piece.mid(space + 1).trimmed();
    KeyOfPiece out;
    out.rest = rest;
    if (first == QLatin1String("Enter") || first == QLatin1String("Intro") || first == QString(QChar(0x21B5))
        || first == kReturnKey) {
        out.hasKey = true;
        out.key = kReturnKey;
    } else if (named.contains(first)) {
        out.hasKey = true;
        out.key = first;
    } else if (first.size() == 1 && !rest.isEmpty()) {
        const QChar c = first.at(0);
        const bool asciiCapital = c >= QLatin1Char('A') && c <= QLatin1Char('Z');
        const bool otherCapital = c.unicode() > 0x7F && c.category() == QChar::Letter_Uppercase;
        if (asciiCapital || otherCapital) {
            out.hasKey = true;
            out.key = first;
        }
    }
    return out;
}

QColor dialogColour(DialogPart::Kind kind)
{
    switch (kind) {
    case DialogPart::Value:
        return rgba(255, 255, 255, 255);
    case DialogPart::Mode:
        return kLabelGreen;
    default:
        return kNoteText;
    }
}

double dialogGap(const DialogPart& previous, const DialogPart& part)
{
    return previous.kind == DialogPart::Key && part.kind != DialogPart::Key ? 4.0 : 9.0;
}

double dialogPartWidth(const DialogPart& part)
{
    if (part.kind == DialogPart::Key)
        return chipWidth(part.text);
    return advance(dialogPartFont(part.kind), part.text);
}

} // namespace

const Palette& darkGuidePalette()
{
    static const Palette palette{
        rgba(102, 196, 107, 255), rgba(67, 160, 71, 255),  rgba(102, 196, 107, 230), rgba(102, 196, 107, 179),
        rgba(201, 211, 204, 255), rgba(201, 211, 204, 107), rgba(233, 239, 233, 71),  rgba(102, 196, 107, 235),
        rgba(102, 196, 107, 20),  rgba(36, 42, 46, 255),    rgba(0, 0, 0, 0),         rgba(154, 160, 158, 255),
        rgba(115, 121, 121, 255), rgba(255, 255, 255, 20),  rgba(233, 239, 233, 191), rgba(255, 255, 255, 36)};
    return palette;
}

const Palette& lightGuidePalette()
{
    static const Palette palette{
        rgba(31, 138, 67, 255),  rgba(67, 160, 71, 255),  rgba(31, 138, 67, 230),   rgba(31, 138, 67, 166),
        rgba(61, 76, 68, 255),   rgba(61, 76, 68, 115),   rgba(29, 43, 35, 66),     rgba(31, 138, 67, 230),
        rgba(31, 138, 67, 15),   rgba(255, 255, 255, 255), rgba(0, 0, 0, 31),       rgba(95, 107, 100, 255),
        rgba(138, 148, 142, 255), rgba(29, 43, 35, 18),    rgba(29, 43, 35, 179),   rgba(0, 0, 0, 89)};
    return palette;
}

const Palette& guidePalette(bool darkCanvas)
{
    return darkCanvas ? darkGuidePalette() : lightGuidePalette();
}

QColor capsuleFill()
{
    return rgba(30, 34, 31, 224);
}

QFont guideFont(int pixelSize, int weight, bool fixedPitch)
{
    QFont font = QFontDatabase::systemFont(fixedPitch ? QFontDatabase::FixedFont : QFontDatabase::GeneralFont);
    font.setPixelSize(std::max(1, pixelSize));
    font.setWeight(QFont::Weight(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return fixedPitch ? font : withTabularFigures(font);
}

QFont withTabularFigures(QFont font)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    font.setFeature(QFont::Tag("tnum"), 1);
#endif
    return font;
}

QPen dottedPen(const QColor& colour, double width, double spacing)
{
    QPen pen(colour, width, Qt::CustomDashLine, Qt::RoundCap, Qt::RoundJoin);
    pen.setDashPattern({0.01, spacing / width});
    return pen;
}

void drawLink(QPainter& painter, const QPointF& from, const QPointF& to, const Palette& palette, bool arrow)
{
    const double len = QLineF(from, to).length();
    if (!(len >= 12.0))
        return;
    const QPointF u = (to - from) / len;
    const QPointF end = arrow ? to - u * 10.0 : to;
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dottedPen(palette.linkLine, 1.5, 3.5));
    painter.drawLine(QLineF(from + u * 6.0, end));
    if (arrow && len > 24.0) {
        painter.setPen(QPen(palette.linkLine, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QPointF n(-u.y(), u.x());
        const QPointF back = end - u * 5.0;
        const QPointF chevron[3] = {back + n * 3.5, end, back - n * 3.5};
        painter.drawPolyline(chevron, 3);
    }
    painter.restore();
}

void drawPendingRing(QPainter& painter, const QPointF& centre, const Palette& palette)
{
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(palette.halo, 3.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawEllipse(centre, 5.0, 5.0);
    painter.setPen(QPen(palette.accent, 1.5, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawEllipse(centre, 5.0, 5.0);
    painter.restore();
}

void drawFixedPoint(QPainter& painter, const QPointF& centre, const QColor& dot, const Palette& palette)
{
    painter.save();
    painter.setBrush(palette.halo);
    if (palette.outline.alpha() == 0)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(palette.outline, 0.5));
    painter.drawEllipse(centre, 5.25, 5.25);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(centre, 3.5, 3.5);
    painter.restore();
}

void drawBadge(QPainter& painter, const QPointF& point, int number, Badge look, const Palette& palette)
{
    QColor fill = palette.halo;
    QColor outline = palette.ink;
    QColor text = palette.ink;
    if (look == Badge::Filled) {
        fill = palette.accentSolid;
        outline = palette.halo;
        text = rgba(255, 255, 255, 255);
    } else if (look == Badge::Pending) {
        outline = palette.accent;
        text = palette.accent;
    }
    const QPointF centre = point + QPointF(9.0, -9.0);
    const QRectF circle(centre.x() - 6.5, centre.y() - 6.5, 13.0, 13.0);
    painter.save();
    painter.setPen(QPen(outline, 1.0));
    painter.setBrush(fill);
    painter.drawEllipse(circle);
    painter.setFont(guideFont(9, 700));
    painter.setPen(text);
    painter.drawText(circle, Qt::AlignCenter, QString::number(number));
    painter.restore();
}

void drawVector(QPainter& painter, const QPointF& from, const QPointF& to, const QColor& colour)
{
    painter.save();
    painter.setPen(QPen(colour, 1.0, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(QLineF(from, to));
    painter.restore();
}

void drawSurface(QPainter& painter, const QPainterPath& outline, const QColor& border, const QColor& fill,
                 const QRectF& highlight)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(16, 24, 18, 18));
    painter.drawPath(outline.translated(0.0, 3.0));
    painter.setBrush(rgba(16, 24, 18, 51));
    painter.drawPath(outline.translated(0.0, 1.0));
    painter.setBrush(fill);
    if (border.alpha() == 0)
        painter.setPen(Qt::NoPen);
    else
        painter.setPen(QPen(border, 0.5));
    painter.drawPath(outline);
    const QRectF r = highlight.width() == 0.0 && highlight.height() == 0.0 ? outline.boundingRect() : highlight;
    painter.setPen(QPen(rgba(255, 255, 255, 36), 0.5));
    painter.drawLine(QLineF(r.left() + 9.0, r.top() + 0.75, r.right() - 9.0, r.top() + 0.75));
    painter.restore();
}

QSizeF capsuleSize(const QList<Part>& parts)
{
    double width = 14.0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            width += parts.at(i).gapBefore;
        width += advance(partFont(parts.at(i)), parts.at(i).text);
    }
    return QSizeF(width, 18.0);
}

void drawCapsule(QPainter& painter, const QPointF& centre, const QList<Part>& parts, const Palette& palette)
{
    if (parts.isEmpty())
        return;
    const QSizeF size = capsuleSize(parts);
    const QRectF rect = boxAround(centre, size, 0.0);
    QPainterPath outline;
    outline.addRoundedRect(rect, 9.0, 9.0);
    drawSurface(painter, outline, palette.surfaceBorder, capsuleFill(), QRectF());
    painter.save();
    const double baseline = centre.y() + capHeight(partFont(parts.first())) / 2.0;
    double x = rect.left() + 7.0;
    for (int i = 0; i < parts.size(); ++i) {
        const Part& part = parts.at(i);
        if (i > 0)
            x += part.gapBefore;
        const QFont font = partFont(part);
        painter.setFont(font);
        painter.setPen(part.colour);
        painter.drawText(QPointF(x, baseline), part.text);
        x += advance(font, part.text);
    }
    painter.restore();
}

double chipWidth(const QString& text)
{
    return std::max(advance(guideFont(9, 600, true), text) + 8.0, 14.0);
}

void drawChip(QPainter& painter, double left, double centreY, const QString& text)
{
    const QRectF rect(left, centreY - 7.0, chipWidth(text), 14.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(rgba(255, 255, 255, 36));
    painter.drawRoundedRect(rect, 4.0, 4.0);
    painter.setFont(guideFont(9, 600, true));
    painter.setPen(rgba(255, 255, 255, 204));
    painter.drawText(rect, Qt::AlignCenter, text);
}

bool segmentHitsRect(const QLineF& segment, const QRectF& rect)
{
    const QRectF r = rect.normalized();
    const double x0 = std::min(segment.x1(), segment.x2());
    const double x1 = std::max(segment.x1(), segment.x2());
    const double y0 = std::min(segment.y1(), segment.y2());
    const double y1 = std::max(segment.y1(), segment.y2());
    if (x1 < r.left() || x0 > r.right() || y1 < r.top() || y0 > r.bottom())
        return false;
    if (r.contains(segment.p1()) || r.contains(segment.p2()))
        return true;
    const QLineF edges[4] = {QLineF(r.topLeft(), r.topRight()), QLineF(r.topRight(), r.bottomRight()),
                             QLineF(r.bottomRight(), r.bottomLeft()), QLineF(r.bottomLeft(), r.topLeft())};
    for (const QLineF& edge : edges) {
        if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection)
            return true;
    }
    return false;
}

double placementCost(const QRectF& candidate, const Obstacles& obstacles)
{
    if (candidate.left() < 4.0 || candidate.top() < 4.0 || candidate.right() > obstacles.viewWidth - 4.0
        || candidate.bottom() > obstacles.viewHeight - 4.0)
        return std::numeric_limits<double>::infinity();
    double cost = 0.0;
    for (const QLineF& segment : obstacles.segments) {
        if (segmentHitsRect(segment, candidate))
            cost += 1.0;
    }
    for (const QRectF& rect : obstacles.rects) {
        if (rect.intersects(candidate))
            cost += 2.0;
    }
    if (const LabelSpace* space = obstacles.labelSpace) {
        for (const QPolygonF& polygon : space->polygons) {
            if (polygon.size() < 2 || !polygon.boundingRect().adjusted(-1, -1, 1, 1).intersects(candidate))
                continue;
            for (int i = 0; i + 1 < polygon.size(); ++i) {
                if (segmentHitsRect(QLineF(polygon.at(i), polygon.at(i + 1)), candidate)) {
                    cost += 1.0;
                    break;
                }
            }
        }
        if (space->inkFraction) {
            const double fraction = std::clamp(space->inkFraction(candidate), 0.0, 1.0);
            if (fraction > 0.003)
                cost += 1.0 + 4.0 * fraction;
        }
    }
    return cost;
}

QPointF placeBeside(const QLineF& segment, const QSizeF& size, const Obstacles& obstacles)
{
    const double len = segment.length();
    if (!(len >= 1e-6))
        return QPointF(segment.x2() + size.width() / 2.0 + 14.0, segment.y2() - 14.0);
    const double dx = segment.dx() / len;
    const double dy = segment.dy() / len;
    const QPointF n(-dy, dx);
    const double offset = std::abs(dx) * size.height() / 2.0 + std::abs(dy) * size.width() / 2.0 + 5.0;
    static const double fractions[] = {0.5, 0.42, 0.58, 0.34, 0.66, 0.26, 0.74, 0.18, 0.82};
    QList<QPointF> centres;
    for (const double t : fractions) {
        const QPointF along = segment.pointAt(t);
        centres.append(along + n * offset);
        centres.append(along - n * offset);
    }
    return choose(centres, size, 2.0, obstacles);
}

QPointF placeAround(const QPointF& centre, double angle, double radius, const QSizeF& size, const Obstacles& obstacles)
{
    QList<QPointF> centres;
    for (int i = 0; i < 18; ++i) {
        const int k = (i + 1) / 2;
        const double a = i % 2 == 1 ? angle + std::numbers::pi * k / 9.0 : angle - std::numbers::pi * k / 9.0;
        centres.append(centre + QPointF(std::cos(a), std::sin(a)) * radius);
    }
    return choose(centres, size, 3.0, obstacles);
}

QList<HintPart> hintPartsFromText(const QString& text)
{
    QList<HintPart> parts;
    QString rest = text.trimmed();
    const QString separator = QStringLiteral(" \u2014 ");
    const qsizetype dash = rest.indexOf(separator);
    if (dash >= 1 && dash <= 14 && !rest.left(dash).contains(QLatin1Char(' '))) {
        parts.append(HintPart{HintPart::Command, rest.left(dash)});
        rest = rest.mid(dash + separator.size()).trimmed();
    }
    const QStringList pieces = rest.split(QStringLiteral(", "), Qt::KeepEmptyParts);
    for (int i = 0; i < pieces.size(); ++i) {
        const QString piece = pieces.at(i).trimmed();
        const qsizetype space = piece.indexOf(QLatin1Char(' '));
        const QString firstWord = space < 0 ? piece : piece.left(space);
        const qsizetype slash = firstWord.indexOf(QLatin1Char('/'));
        const QString lookedUp = slash < 0 ? firstWord : firstWord.left(slash);
        if (isHintKeyName(lookedUp) && space >= 0) {
            for (const QString& name : firstWord.split(QLatin1Char('/'), Qt::KeepEmptyParts)) {
                const bool enter = name == QLatin1String("Enter") || name == QLatin1String("Intro");
                parts.append(HintPart{HintPart::Key, enter ? kReturnKey : name});
            }
            parts.append(HintPart{HintPart::Secondary, piece.mid(space + 1)});
        } else {
            parts.append(HintPart{HintPart::Primary, i + 1 < pieces.size() ? piece + QLatin1Char(',') : piece});
        }
    }
    return parts;
}

void drawHint(QPainter& painter, const QSize& view, const QList<HintPart>& parts, const Palette& palette,
              double bottomOffset)
{
    painter.save();
    double x = 10.0;
    const double baseline = view.height() - bottomOffset;
    for (const HintPart& part : parts) {
        if (part.kind == HintPart::Key) {
            const QFont font = guideFont(9, 600, true);
            const double capWidth = std::max(advance(font, part.text) + 8.0, 16.0);
            const QRectF cap(x, baseline - 10.5, capWidth, 14.0);
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette.keyCapFill);
            painter.drawRoundedRect(cap, 4.0, 4.0);
            painter.setFont(font);
            painter.setPen(palette.keyCapText);
            painter.drawText(cap, Qt::AlignCenter, part.text);
            x += capWidth + 5.0;
            continue;
        }
        const bool command = part.kind == HintPart::Command;
        const QFont font = command ? guideFont(10, 500, true) : guideFont(11, 400);
        QPainterPath path;
        path.addText(QPointF(x, baseline), font, part.text);
        painter.strokePath(path, QPen(palette.halo, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.fillPath(path, part.kind == HintPart::Primary ? palette.hintText : palette.hintTextMuted);
        x += advance(font, part.text) + (command ? 8.0 : 5.0);
    }
    painter.restore();
}

double readingWidth(const QList<ReadingSegment>& segments)
{
    double width = 0.0;
    for (const ReadingSegment& segment : segments)
        width += segmentWidth(segment);
    if (segments.size() > 1)
        width += (segments.size() - 1) * (12.0 + advance(readingTextFont(), kMiddleDot));
    return width;
}

void drawReading(QPainter& painter, double left, double centreY, const QList<ReadingSegment>& segments)
{
    painter.save();
    const double baseline = centreY + capHeight(readingNumberFont()) / 2.0;
    double x = left;
    for (int i = 0; i < segments.size(); ++i) {
        if (i > 0) {
            painter.setFont(readingTextFont());
            painter.setPen(kReadingMuted);
            painter.drawText(QPointF(x + 6.0, baseline), kMiddleDot);
            x += 6.0 + advance(readingTextFont(), kMiddleDot) + 6.0;
        }
        const ReadingSegment& segment = segments.at(i);
        if (segment.kind == ReadingSegment::Value) {
            for (const Run& run : valueRuns(segment.text)) {
                if (run.text.isEmpty())
                    continue;
                const QFont font = run.number ? readingNumberFont() : readingTextFont();
                painter.setFont(font);
                painter.setPen(run.number ? rgba(255, 255, 255, 255) : kReadingMuted);
                painter.drawText(QPointF(x, baseline), run.text);
                x += advance(font, run.text);
            }
            continue;
        }
        if (segment.text.isEmpty())
            continue;
        const QFont font = readingFont(segment.kind);
        painter.setFont(font);
        painter.setPen(segment.kind == ReadingSegment::Label ? kLabelGreen : kNoteText);
        painter.drawText(QPointF(x, baseline), segment.text);
        x += advance(font, segment.text);
    }
    painter.restore();
}

QList<DialogPart> dialogPartsFromText(const QString& text)
{
    static const QRegularExpression segmentBreak(QStringLiteral("\\s{3,}(?:\u00B7\\s+)?"));
    QList<DialogPart> parts;
    for (const QString& raw : text.split(segmentBreak, Qt::SkipEmptyParts)) {
        const QString segment = raw.trimmed();
        if (segment.isEmpty())
            continue;
        QStringList pieces = segment.split(QStringLiteral(" \u00B7 "), Qt::KeepEmptyParts);
        bool allKeys = pieces.size() >= 2;
        for (const QString& piece : pieces)
            allKeys = allKeys && dialogKey(piece.trimmed()).hasKey;
        if (!allKeys)
            pieces = QStringList{segment};
        for (const QString& rawPiece : pieces) {
            const QString piece = rawPiece.trimmed();
            const KeyOfPiece key = dialogKey(piece);
            if (!key.hasKey) {
                const bool mode = piece.startsWith(QLatin1String("ORTHO")) || piece.startsWith(QLatin1String("ORTO"));
                parts.append(DialogPart{mode ? DialogPart::Mode : DialogPart::Text, piece});
            } else if (key.rest == QString(QChar(0x21B9))) {
                parts.append(DialogPart{DialogPart::Key, key.key + QStringLiteral(" \u21B9")});
            } else {
                parts.append(DialogPart{DialogPart::Key, key.key});
                if (!key.rest.isEmpty())
                    parts.append(DialogPart{DialogPart::Text, key.rest});
            }
        }
    }
    return parts;
}

QFont dialogPartFont(DialogPart::Kind kind)
{
    switch (kind) {
    case DialogPart::Value:
        return guideFont(11, 600);
    case DialogPart::Mode:
        return guideFont(10, 600);
    default:
        return guideFont(10, 500);
    }
}

double dialogPartsWidth(const QList<DialogPart>& parts)
{
    double width = 0.0;
    for (int i = 0; i < parts.size(); ++i) {
        if (i > 0)
            width += dialogGap(parts.at(i - 1), parts.at(i));
        width += dialogPartWidth(parts.at(i));
    }
    return width;
}

void drawDialogParts(QPainter& painter, double left, double centreY, const QList<DialogPart>& parts)
{
    painter.save();
    double x = left;
    for (int i = 0; i < parts.size(); ++i) {
        const DialogPart& part = parts.at(i);
        if (i > 0)
            x += dialogGap(parts.at(i - 1), part);
        if (part.kind == DialogPart::Key) {
            drawChip(painter, x, centreY, part.text);
            x += chipWidth(part.text);
            continue;
        }
        const QFont font = dialogPartFont(part.kind);
        painter.setFont(font);
        painter.setPen(dialogColour(part.kind));
        painter.drawText(QPointF(x, centreY + capHeight(font) / 2.0), part.text);
        x += advance(font, part.text);
    }
    painter.restore();
}

} // namespace Corva::TransformGuideUi
