#include "dxf/write/fonts/lotlabeldxffontguard.h"

namespace Corva {

DxfTextStyleExport::EffectiveFamilies& modelSpaceEffectiveFamilies()
{
    thread_local DxfTextStyleExport::EffectiveFamilies families;
    return families;
}

} // namespace Corva

LotLabelDxfFontGuard::LotLabelDxfFontGuard(Corva::LotLabelFontKind kind, bool unused)
    : m_family(Corva::dxfWriterState().lotLabelFonts.family(kind))
    , m_scope(m_family)
    , m_savedHandle(Corva::dxfWriterState().textStyleHandle)
{
    Q_UNUSED(unused)
    Corva::DxfWriterState& st = Corva::dxfWriterState();
    if (st.lotLabelFonts.isDefault())
        return;
    const QString style = Corva::DxfTextStyleExport::styleName(Corva::modelSpaceEffectiveFamilies().resolve(m_family),
                                                               false, false);
    m_style.emplace(style, false, false, m_family);
    const QString handle = st.textStyleHandles.value(style);
    if (!handle.isEmpty())
        st.textStyleHandle = handle;
}

LotLabelDxfFontGuard::~LotLabelDxfFontGuard()
{
    Corva::dxfWriterState().textStyleHandle = m_savedHandle;
    m_style.reset();
}
