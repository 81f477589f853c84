#pragma once

#include "cad/text/cadfont.h"

#include <QFont>
#include <QList>
#include <QPointF>
#include <QString>

class QTextDocument;

namespace Corva {

// The shared pieces of the legacy text path: project texts not converted to CAD text are laid
// out with Qt's rich-text document engine. Legacy layout works in legacy units, 16 per drawing
// unit: a text of height h gets a font whose cap height is about 16·h pixels, box widths are
// passed multiplied by 16 and callers divide the results by 16. Positions are relative to the
// anchor point, y down. Alignment flags are Qt's (left 0x1, right 0x2, hcenter 0x4, justify
// 0x8, top 0x20, bottom 0x40, vcenter 0x80).
namespace ProjectTextPaint {

struct BaselineLine
{
    QString text;
    QPointF baseline;
};

// Largest pixel size a legacy font is given (a text about 4 km tall); larger requests and
// heights that are not finite numbers would overflow the font's integer size.
inline constexpr int MaxLegacyPixelSize = 65535;

QFont legacyFont(const QString& family, double height, bool bold, bool italic);
void configureDocument(QTextDocument& document, const QFont& font, const QString& text,
                       double boxWidth, Qt::Alignment flags, double lineSpacing);

} // namespace ProjectTextPaint

struct LegacyTextBox
{
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    double layoutWidth = 0.0;
    bool wraps = false;
    Qt::Alignment flags;
};

namespace ProjectTextPaint {

LegacyTextBox legacyLayout(const QFont& font, const QString& text, double boxWidth,
                           double widthFactor, Qt::Alignment flags, double lineSpacing);
QList<BaselineLine> legacyBaselines(const QFont& font, const QString& text, double boxWidth,
                                    double widthFactor, Qt::Alignment flags, double lineSpacing);

} // namespace ProjectTextPaint
} // namespace Corva
