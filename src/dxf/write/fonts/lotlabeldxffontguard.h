#pragma once

#include "cad/text/lotlabelfont.h"
#include "dxf/write/dxfwriterstate.h"
#include "dxf/write/fonts/dxftextstyles.h"
#include "model/lot/lotlabelfonts.h"

#include <QString>

#include <optional>

namespace Corva {

// The effective-family cache of the model-space export on its thread; emptied at the start of
// every export.
DxfTextStyleExport::EffectiveFamilies& modelSpaceEffectiveFamilies();

} // namespace Corva

// While it lives, the font of one kind of lot label is the lot label family and, unless the
// export's lot label fonts are all at their defaults, the current text style (name, flags,
// family and the STYLE handle leaders and dimensions point at) of the current writer state.
class LotLabelDxfFontGuard
{
public:
    explicit LotLabelDxfFontGuard(Corva::LotLabelFontKind kind, bool unused = false);
    ~LotLabelDxfFontGuard();
    LotLabelDxfFontGuard(const LotLabelDxfFontGuard&) = delete;
    LotLabelDxfFontGuard& operator=(const LotLabelDxfFontGuard&) = delete;

private:
    QString m_family;
    Corva::LotLabelFontScope m_scope;
    std::optional<Corva::TextStyleGuard> m_style;
    QString m_savedHandle;
};
