#include "cad/fonts/fontnames.h"

namespace Corva {

QString foldFontName(const QString& name)
{
    return name.trimmed().toCaseFolded();
}

} // namespace Corva
