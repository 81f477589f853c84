#include "uikit/scopedmessagecapture.h"

namespace Corva {

namespace {
thread_local ScopedMessageCapture* g_activeMessageCapture = nullptr;
}

ScopedMessageCapture::ScopedMessageCapture() : m_previous(g_activeMessageCapture)
{
    g_activeMessageCapture = this;
}

ScopedMessageCapture::~ScopedMessageCapture()
{
    g_activeMessageCapture = m_previous;
}

ScopedMessageCapture* ScopedMessageCapture::active()
{
    return g_activeMessageCapture;
}

void ScopedMessageCapture::record(const QString& title, const QString& text)
{
    if (!title.trimmed().isEmpty())
        m_messages.append(title + QStringLiteral(": ") + text);
    else
        m_messages.append(text);
}

} // namespace Corva
