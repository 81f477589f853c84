#include "cad/text/lotlabelfont.h"

#include "cad/text/cadfontservices.h"

#include <QHash>

namespace Corva {

QString& lotLabelFontFamilySlot()
{
    thread_local QString family;
    return family;
}

LotLabelFontScope::LotLabelFontScope(const QString& family)
    : m_previous(lotLabelFontFamilySlot())
{
    lotLabelFontFamilySlot() = family.trimmed();
}

LotLabelFontScope::~LotLabelFontScope()
{
    lotLabelFontFamilySlot() = m_previous;
}

const QFont& lotLabelRenderFont(const QString& family)
{
    struct Fonts
    {
        QHash<QString, QFont> byFamily;
        quint64 generation = 0;
    };
    thread_local Fonts fonts;
    const quint64 generation = CadFontServices::generation();
    if (fonts.generation != generation) {
        fonts.byFamily.clear();
        fonts.generation = generation;
    }
    const QString wanted = family.trimmed().isEmpty() ? QStringLiteral("Arial") : family.trimmed();
    auto it = fonts.byFamily.find(wanted);
    if (it == fonts.byFamily.end()) {
        QFont font;
        font.setFamilies({CadFontServices::resolvedFamily(wanted)});
        font.setHintingPreference(QFont::PreferNoHinting);
        font.setStyleStrategy(QFont::ForceOutline);
        font.setPixelSize(100);
        it = fonts.byFamily.insert(wanted, font);
    }
    return it.value();
}

} // namespace Corva
