#include "dxf/read/cadtextservices.h"

#include "cad/text/cadtextcodes.h"
#include "cad/text/shxregistry.h"

#include <QHash>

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
    QString base = name.trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    base = base.mid(base.lastIndexOf(QLatin1Char('/')) + 1);
    const bool shxName = base.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive);
    const qsizetype dot = base.lastIndexOf(QLatin1Char('.'));
    if (dot > 0)
        base = base.left(dot);
    base = base.trimmed();
    static const QHash<QString, QString> known = {
        {"arial", "Arial"}, {"arialbd", "Arial"}, {"ariali", "Arial"}, {"arialbi", "Arial"},
        {"txt", "Arial"}, {"simplex", "Arial"}, {"romans", "Arial"}, {"isocp", "Arial"},
        {"times", "Times New Roman"}, {"times new roman", "Times New Roman"},
        {"romant", "Times New Roman"}, {"romanc", "Times New Roman"},
        {"cour", "Courier New"}, {"courier new", "Courier New"}, {"monotxt", "Courier New"},
        {"ariblk", "Arial Black"}, {"arial black", "Arial Black"},
        {"tahoma", "Tahoma"}, {"calibri", "Calibri"}, {"verdana", "Verdana"},
        {"georgia", "Georgia"}, {"gothic", "Century Gothic"},
        {"century gothic", "Century Gothic"}};
    const auto it = known.constFind(base.toLower());
    if (it != known.cend())
        return it.value();
    if (isShx || shxName || base.isEmpty())
        return QStringLiteral("Arial");
    return base;
}

} // namespace Corva::NativeDxfReader::TextServices
