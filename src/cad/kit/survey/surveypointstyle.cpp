#include "cad/kit/survey/surveypointstyle.h"

#include "model/entities/surveylabeltype.h"
#include "model/entities/surveypoint.h"
#include "model/entities/surveypointshape.h"

#include <cmath>

namespace Corva {

namespace {

const QLatin1String kCsvPrefix("csv:");

QString column(const SurveyPoint& p, const char* name)
{
    return p.extra.value(QLatin1String(name)).trimmed();
}

QString joinBoth(const QString& n, const QString& d)
{
    if (!n.isEmpty() && !d.isEmpty())
        return QStringLiteral("%1 - %2").arg(n, d);
    return n.isEmpty() ? d : n;
}

QString columnText(const QString& token, const SurveyLabelFields& f)
{
    if (!f.columnValue)
        return QString();
    return f.columnValue(token.mid(kCsvPrefix.size())).trimmed();
}

std::uint64_t cellKey(std::int64_t cx, std::int64_t cy)
{
    return (static_cast<std::uint64_t>(cx) * 0x9E3779B97F4A7C15ULL) ^ static_cast<std::uint64_t>(cy);
}

} // namespace

namespace SurveyPointStyle {

QColor explicitColor(const SurveyPoint& p)
{
    if (p.color_r >= 0 && p.color_g >= 0 && p.color_b >= 0) {
        if (p.color_r > 255 || p.color_g > 255 || p.color_b > 255)
            return QColor();
        return QColor(p.color_r, p.color_g, p.color_b);
    }
    for (const char* name : {"gnss_color", "cv_color", "__cv_color", "color"}) {
        const QColor c = QColor::fromString(column(p, name));
        if (c.isValid())
            return c;
    }
    const QString quality = column(p, "gnss_quality_label").toUpper();
    if (quality == QLatin1String("FIX"))
        return QColor(0, 137, 57);
    if (quality == QLatin1String("FLOAT"))
        return QColor(255, 193, 7);
    return QColor();
}

QString explicitShape(const SurveyPoint& p)
{
    if (!p.point_shape.trimmed().isEmpty())
        return normalizeSurveyPointShapeId(p.point_shape);
    for (const char* name : {"gnss_shape", "cv_shape", "__cv_shape", "point_shape", "shape"}) {
        const QString value = column(p, name);
        if (value.isEmpty())
            continue;
        const QString id = normalizeSurveyPointShapeId(value);
        if (id == QLatin1String("x") && value.compare(QLatin1String("x"), Qt::CaseInsensitive) != 0)
            continue;
        return id;
    }
    return QString();
}

} // namespace SurveyPointStyle

QString resolveSurveyLabelAtomDirect(const QString& atom, const SurveyLabelFields& f)
{
    const QString a = atom.trimmed();
    if (a.startsWith(kCsvPrefix, Qt::CaseInsensitive))
        return columnText(a, f);
    const QString n = f.name.trimmed();
    const QString d = f.description.trimmed();
    const QString lower = a.toLower();
    if (lower == QLatin1String("ambos"))
        return joinBoth(n, d);
    if (lower == QLatin1String("numero_punto"))
        return n;
    if (lower == QLatin1String("descripcion"))
        return d;
    return QString();
}

QString resolveSurveyPointLabel(const QString& labelType, const SurveyLabelFields& f)
{
    const QString t = labelType.trimmed();
    const QString n = f.name.trimmed();
    const QString d = f.description.trimmed();
    if (isCompositeSurveyLabelType(t)) {
        QStringList parts;
        for (const QString& atom : compositeSurveyLabelAtoms(t)) {
            const QString text = resolveSurveyLabelAtomDirect(atom, f);
            if (!text.isEmpty())
                parts.append(text);
        }
        if (!parts.isEmpty())
            return parts.join(QStringLiteral(" - "));
        return n.isEmpty() ? d : n;
    }
    if (t.startsWith(kCsvPrefix, Qt::CaseInsensitive)) {
        const QString value = columnText(t, f);
        if (!value.isEmpty())
            return value;
        return d.isEmpty() ? n : d;
    }
    const QString lower = t.toLower();
    if (lower == QLatin1String("ambos"))
        return joinBoth(n, d);
    if (lower == QLatin1String("descripcion"))
        return d.isEmpty() ? n : d;
    return n.isEmpty() ? d : n;
}

bool surveyLabelTypeNeedsPoint(const QString& labelType)
{
    const QString t = labelType.trimmed();
    if (t.startsWith(kCsvPrefix, Qt::CaseInsensitive))
        return true;
    for (const QString& atom : compositeSurveyLabelAtoms(t))
        if (atom.startsWith(kCsvPrefix, Qt::CaseInsensitive))
            return true;
    return false;
}

PlacedRectIndex::PlacedRectIndex(double size) : cellSize(size) {}

PlacedRectIndex::Cover PlacedRectIndex::coverOf(const QRectF& rect) const
{
    Cover c;
    if (!(cellSize > 0.0))
        return c;
    const QRectF r = rect.normalized();
    const double v[4] = {std::floor(r.left() / cellSize), std::floor((r.left() + r.width()) / cellSize),
                         std::floor(r.top() / cellSize), std::floor((r.top() + r.height()) / cellSize)};
    for (double x : v)
        if (!std::isfinite(x) || std::abs(x) > 4e15)
            return c;
    c.x0 = static_cast<std::int64_t>(v[0]);
    c.x1 = static_cast<std::int64_t>(v[1]);
    c.y0 = static_cast<std::int64_t>(v[2]);
    c.y1 = static_cast<std::int64_t>(v[3]);
    c.usable = c.x1 - c.x0 <= 255 && c.y1 - c.y0 <= 255 && (c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) <= 256;
    return c;
}

void PlacedRectIndex::append(const QRectF& rect)
{
    const int index = static_cast<int>(rects.size());
    rects.append(rect);
    const Cover c = coverOf(rect);
    if (!c.usable) {
        unindexed.append(index);
        return;
    }
    for (std::int64_t cx = c.x0; cx <= c.x1; ++cx)
        for (std::int64_t cy = c.y0; cy <= c.y1; ++cy)
            cells[cellKey(cx, cy)].append(index);
}

bool PlacedRectIndex::intersectsAny(const QRectF& rect) const
{
    for (int i : unindexed)
        if (rects.at(i).intersects(rect))
            return true;
    const Cover c = coverOf(rect);
    if (!c.usable) {
        for (const QRectF& r : rects)
            if (r.intersects(rect))
                return true;
        return false;
    }
    for (std::int64_t cx = c.x0; cx <= c.x1; ++cx) {
        for (std::int64_t cy = c.y0; cy <= c.y1; ++cy) {
            const auto it = cells.constFind(cellKey(cx, cy));
            if (it == cells.cend())
                continue;
            for (int i : *it)
                if (rects.at(i).intersects(rect))
                    return true;
        }
    }
    return false;
}

} // namespace Corva
