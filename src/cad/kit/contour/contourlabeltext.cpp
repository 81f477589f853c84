#include "cad/kit/contour/contourlabeltext.h"

#include "cad/text/cadfontmetrics.h"
#include "cad/text/cadfontservices.h"
#include "cad/text/cadpapertext.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

namespace Corva::ContourLabelText {

CadFont referenceFont()
{
    QFont font(CadFontServices::resolvedFamily(QStringLiteral("Arial")));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setPixelSize(100);
    CadFont cad(font);
    cad.setFeature(CadFont::Tag("CVls"), 1);
    return cad;
}

Geometry geometry(const QString& text, double height)
{
    const CadFont f = referenceFont();
    const double c = paperFontCapHeight(f, QFontMetricsF(f.font()));
    const double h = std::max(height, 1e-6);
    Geometry g;
    g.scale = h / std::max(c, 1e-6);
    const CadPaperText::Metrics m =
        CadPaperText::layout(f, text, g.scale, 0, 1, QStringLiteral("center"), 1, CadPaperText::MText);
    g.textTopLeft = QPointF(-m.width / 2.0, -m.height / 2.0);
    g.textSize = QSizeF(m.width, m.height);
    const double margin = (1.1 - 1.0) * h;
    g.backgroundRect = QRectF(-m.width / 2.0 - margin, -m.height / 2.0 - margin, m.width + 2 * margin,
                              m.height + 2 * margin);
    return g;
}

void paint(QPainter* painter, const Geometry& g, const QString& text, const QColor& textColour,
           const QColor& backgroundColour)
{
    if (!painter || text.trimmed().isEmpty())
        return;
    painter->save();
    if (backgroundColour.alpha() > 0)
        painter->fillRect(g.backgroundRect, backgroundColour);
    painter->setPen(QPen(textColour));
    painter->setBrush(Qt::NoBrush);
    CadPaperText::layout(referenceFont(), text, g.scale, 0, 1, QStringLiteral("center"), 1, CadPaperText::MText,
                         painter, g.textTopLeft);
    painter->restore();
}

} // namespace Corva::ContourLabelText
