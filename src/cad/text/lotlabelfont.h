#pragma once

#include <QFont>
#include <QString>

namespace Corva {

// The calling thread's current lot-label font family, set for the length of a label drawing
// pass by LotLabelFontScope; empty until a scope sets it, which means "Arial".
QString& lotLabelFontFamilySlot();

class LotLabelFontScope
{
public:
    explicit LotLabelFontScope(const QString& family);
    ~LotLabelFontScope();
    LotLabelFontScope(const LotLabelFontScope&) = delete;
    LotLabelFontScope& operator=(const LotLabelFontScope&) = delete;

private:
    QString m_previous;
};

// The render font of lot labels for a family (cached per thread): the family the font manager
// resolves, outline rendering without hinting, 100 pixels.
const QFont& lotLabelRenderFont(const QString& family);

} // namespace Corva
