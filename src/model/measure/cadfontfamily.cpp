#include "model/measure/cadfontfamily.h"

#include <QHash>

namespace Corva {

namespace {

QString lastComponent(const QString& name)
{
    QString path = name.trimmed();
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString withoutLastExtension(const QString& component)
{
    const qsizetype dot = component.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? component.left(dot) : component;
}

const QHash<QString, QString>& knownCadFamilies()
{
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> map;
        const auto add = [&map](std::initializer_list<const char*> tokens, const char* family) {
            for (const char* token : tokens) {
                map.insert(QString::fromLatin1(token), QString::fromLatin1(family));
            }
        };
        add({"", "txt", "standard", "arial", "ariali", "arialbd", "arialbi", "arial_0", "roman",
             "romans", "simplex", "complex", "triplex", "duplex", "swissc", "swiss721", "isocp",
             "isocp2", "isocp3", "isocpeur", "isoct", "isoct2", "isoct3", "isocteur"},
            "Arial");
        add({"ariblk"}, "Arial Black");
        add({"times", "timesi", "timesbd", "timesbi", "romanc", "romand", "romant"},
            "Times New Roman");
        add({"cour", "couri", "courbd", "courbi", "mono", "monotxt"}, "Courier New");
        add({"tahoma", "tahomabd"}, "Tahoma");
        add({"calibri", "calibrib", "calibrii", "calibriz"}, "Calibri");
        add({"verdana", "verdanab", "verdanai", "verdanaz"}, "Verdana");
        add({"georgia", "georgiab", "georgiai", "georgiaz"}, "Georgia");
        add({"gothice", "gothicg", "gothici"}, "Century Gothic");
        return map;
    }();
    return table;
}

} // namespace

QString cadFontToken(const QString& name, bool* isShx)
{
    const QString component = lastComponent(name);
    if (isShx) {
        *isShx = component.endsWith(QLatin1String(".shx"), Qt::CaseInsensitive);
    }
    return withoutLastExtension(component).trimmed().toLower();
}

QString cadResolvedFontFamily(const QString& family, bool assumeShx)
{
    bool shx = false;
    const QString token = cadFontToken(family, &shx);
    const auto it = knownCadFamilies().constFind(token);
    if (it != knownCadFamilies().constEnd()) {
        return it.value();
    }
    if (assumeShx || shx) {
        return QStringLiteral("Arial");
    }
    const QString base = withoutLastExtension(lastComponent(family)).trimmed();
    return base.isEmpty() ? QStringLiteral("Arial") : base;
}

} // namespace Corva
