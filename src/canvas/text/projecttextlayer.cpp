#include "canvas/text/projecttextlayer.h"

#include "cad/text/cadfont.h"
#include "cad/text/cadpapertext.h"
#include "canvas/canvasgeometry.h"
#include "canvas/entities/canvasrtree.h"
#include "model/entities/textdata.h"

#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

CadFont projectTextFont(const TextData& t)
{
    QFont f;
    f.setFamilies({t.font_family.trimmed().isEmpty() ? QStringLiteral("Arial") : t.font_family});
    f.setBold(t.bold);
    f.setItalic(t.italic);
    return CadFont(f);
}

double textHeight(const TextData& t)
{
    return t.height > 0.0 && std::isfinite(t.height) ? t.height : 1.0;
}

// Box of the text laid out at `height` output units (world units or pixels), y down, relative
// to the insertion point.
QRectF layoutBox(const TextData& t, double unitScale)
{
    const double h = textHeight(t) * unitScale;
    const double w = t.width > 1e-6 && std::isfinite(t.width) ? t.width * unitScale : 0.0;
    const double wf = std::isfinite(t.width_factor) && t.width_factor > 0.0 ? t.width_factor : 1.0;
    const double ls = std::isfinite(t.line_spacing_factor) && t.line_spacing_factor > 0.0 ? t.line_spacing_factor : 1.0;
    const CadPaperText::Metrics m = CadPaperText::layout(projectTextFont(t), t.content, h, w, wf,
                                                         normalizedCadTextAlignment(t.alignment), ls,
                                                         CadPaperText::MText);
    const double bw = std::max(m.width, 0.0);
    const double bh = std::max(m.height, 0.0);
    const int a = std::clamp(t.attachment_point, 1, 9) - 1;
    const double fx = (a % 3) * 0.5;
    const double fy = (a / 3) * 0.5;
    return QRectF(-bw * fx, -bh * fy, bw, bh);
}

double scaleFor(double h, double g)
{
    const double m = std::max(h, 0.0) * std::max(g, 0.0);
    if (m > 0.0 && m < 8.0)
        return 8.0 / h;
    return g;
}

} // namespace

QRectF projectTextLocalBox(const TextData& text)
{
    return layoutBox(text, 1.0);
}

QRectF projectTextWorldBounds(const TextData& t)
{
    if (!t.is_visible || t.content.trimmed().isEmpty())
        return {};
    const QRectF local = projectTextLocalBox(t);
    if (local.isEmpty())
        return {};
    // y down locally, y up in the world; rotation counter-clockwise about the insertion point.
    QTransform tr;
    tr.translate(t.pos.x, t.pos.y);
    tr.rotate(t.rotation);
    tr.scale(1.0, -1.0);
    return tr.mapRect(local);
}

void ProjectTextLayer::setTexts(const QList<TextData>* texts)
{
    m_texts = texts;
    m_dirty = true;
}

void ProjectTextLayer::rebuildIfNeeded() const
{
    if (!m_dirty)
        return;
    m_dirty = false;
    m_bounds.clear();
    m_index = std::make_unique<RTree<int, double, 2, double, 8, 4>>();
    if (!m_texts)
        return;
    m_bounds.resize(m_texts->size());
    for (int i = 0; i < m_texts->size(); ++i) {
        const QRectF b = projectTextWorldBounds(m_texts->at(i));
        if (!(b.width() > 0.0 && b.height() > 0.0))
            continue;
        m_bounds[i] = b;
        insertWorldRect(*m_index, paddedIndexBounds(i), i);
    }
}

QRectF ProjectTextLayer::worldBounds(int index) const
{
    if (!m_texts || index < 0 || index >= m_texts->size())
        return {};
    return projectTextWorldBounds(m_texts->at(index));
}

QRectF ProjectTextLayer::paddedIndexBounds(int index) const
{
    if (index < 0 || index >= m_bounds.size() || m_bounds[index].isEmpty())
        return {};
    const QRectF& b = m_bounds[index];
    const double p = std::max(b.width(), b.height()) / 2.0;
    return b.adjusted(-p, -p, p, p);
}

QList<int> ProjectTextLayer::query(const QRectF& worldRect) const
{
    rebuildIfNeeded();
    if (!m_texts || m_texts->isEmpty() || !m_index)
        return {};
    return queryWorldRect(*m_index, worldRect);
}

ProjectTextPassReport ProjectTextLayer::paint(QPainter& painter, const ProjectTextPaintContext& ctx) const
{
    ProjectTextPassReport report;
    if (!m_texts || m_texts->isEmpty())
        return report;
    QList<int> candidates = query(ctx.view.visibleWorldRect());
    if (ctx.activeIndex >= 0 && ctx.activeIndex < m_texts->size() && !candidates.contains(ctx.activeIndex))
        candidates.append(ctx.activeIndex);
    report.candidates = static_cast<int>(candidates.size());
    const double g = ctx.view.scale();
    const double r = std::max(ctx.dpr, 1.0);
    painter.save();
    for (int i : candidates) {
        if (i < 0 || i >= m_texts->size())
            continue;
        const TextData& t = m_texts->at(i);
        if (!t.is_visible || t.content.trimmed().isEmpty())
            continue;
        const QPointF P = ctx.view.worldToScreen(QPointF(t.pos.x, t.pos.y));
        const double h = textHeight(t);
        const bool selected = i == ctx.activeIndex || ctx.selected.contains(i);
        const QColor color = resolveProjectTextColor(t, ctx.darkTheme,
                                                     ctx.layerColor ? ctx.layerColor(t.layer) : QColor());
        const QRectF stored = i < m_bounds.size() ? m_bounds[i] : QRectF();
        // Below one physical pixel: a faint bar along the text's extent.
        if (ctx.subPixelDetail && !selected && stored.width() > 0.0 && stored.height() > 0.0 && h * g * r < 1.0) {
            ++report.subPixel;
            const double a = 0.3 * h * g * r;
            if (a >= 1.0 / 510.0) {
                QColor c = color;
                c.setAlphaF(c.alphaF() * std::min(a, 1.0));
                const QPointF centre = ctx.view.worldToScreen(stored.center());
                const double len = std::max(std::hypot(stored.width(), stored.height()) * g, 1.0 / r);
                painter.save();
                painter.translate(centre);
                if (std::abs(t.rotation) > 0.01)
                    painter.rotate(-t.rotation);
                painter.fillRect(QRectF(-len / 2, -0.5 / r, len, 1.0 / r), c);
                painter.restore();
            }
            continue;
        }
        const double m = h * std::max(g, 0.0);
        const double o = m > 0.0 && m < 8.0 ? std::max(m / 8.0, 1e-6) : 1.0;
        const double t8 = scaleFor(h, g);
        const QRectF box = layoutBox(t, t8);
        painter.save();
        painter.translate(P);
        if (std::abs(t.rotation) > 0.01)
            painter.rotate(-t.rotation);
        if (o < 1.0)
            painter.scale(o, o);
        if (selected) {
            painter.fillRect(box.adjusted(-2, -2, 2, 2),
                             ctx.darkTheme ? QColor(0, 210, 255, 60) : QColor(0, 120, 255, 50));
        }
        painter.setPen(QPen(color));
        painter.setBrush(Qt::NoBrush);
        const double wf = std::isfinite(t.width_factor) && t.width_factor > 0.0 ? t.width_factor : 1.0;
        const double ls = std::isfinite(t.line_spacing_factor) && t.line_spacing_factor > 0.0 ? t.line_spacing_factor : 1.0;
        CadPaperText::layout(projectTextFont(t), t.content, h * t8,
                             t.width > 1e-6 && std::isfinite(t.width) ? t.width * t8 : 0.0, wf,
                             normalizedCadTextAlignment(t.alignment), ls, CadPaperText::MText, &painter, box.topLeft());
        if (selected && ctx.showGrips) {
            const QColor grip = ctx.darkTheme ? QColor(49, 196, 190) : QColor(0, 140, 136);
            painter.setPen(QPen(Qt::white, 1));
            painter.setBrush(grip);
            const double side = 7.0 / (o < 1.0 ? o : 1.0);
            painter.drawRect(QRectF(-side / 2, -side / 2, side, side));
            painter.drawRect(QRectF(box.right() - side / 2, box.top() - side / 2, side, side));
        }
        painter.restore();
        ++report.complete;
    }
    painter.restore();
    return report;
}

} // namespace Corva
