#include "dxf/read/cadtextservices.h"

#include "cad/text/cadtextcodes.h"
#include "cad/text/shxregistry.h"
#include "model/measure/cadfontfamily.h"

namespace Corva::NativeDxfReader::TextServices {

QString plainTextFromCadCodes(const QString& text, bool mtext)
{
    return cadPlainTextFromCadCodes(text, mtext);
}

bool fontFileIsStrokeFont(const QString& fontFile)
{
    return cadFontFileIsStrokeFont(fontFile);
}

QString resolvedFontFamily(const QString& name, bool isShx)
{
    return cadResolvedFontFamily(name, isShx);
}

} // namespace Corva::NativeDxfReader::TextServices
