#include "cad/text/cadtextstylekeys.h"

namespace Corva {

const QStringList& cadTextStyleKeys()
{
    static const QStringList keys{
        QStringLiteral("cad_underline"),        QStringLiteral("cad_overline"),
        QStringLiteral("cad_strikeout"),        QStringLiteral("cad_tracking"),
        QStringLiteral("cad_oblique"),          QStringLiteral("cad_line_spacing_style"),
        QStringLiteral("cad_bg_mask"),          QStringLiteral("cad_bg_color"),
        QStringLiteral("cad_bg_scale"),         QStringLiteral("cad_text_frame"),
    };
    return keys;
}

} // namespace Corva
