#include "dxf/write/labels/paperglyphchannel.h"

#include "dxf/write/dxfwriterstate.h"

#include <QTextStream>

namespace Corva {

namespace {

thread_local PaperGlyphChannel t_channel;

// Puts the thread's writer state back as it was when the scope began.
class WriterStateRestore
{
public:
    WriterStateRestore() : m_state(dxfWriterState()), m_saved(m_state) {}
    ~WriterStateRestore() { m_state = m_saved; }
    WriterStateRestore(const WriterStateRestore&) = delete;
    WriterStateRestore& operator=(const WriterStateRestore&) = delete;

private:
    DxfWriterState& m_state;
    DxfWriterState m_saved; // implicitly shared containers: a cheap copy
};

} // namespace

void PaperGlyphChannel::report(const QString& message) const
{
    if (exportError && exportError->isEmpty())
        *exportError = message;
}

PaperGlyphChannel& paperGlyphChannel()
{
    return t_channel;
}

PaperGlyphChannelScope::PaperGlyphChannelScope(const PaperGlyphChannel& channel)
    : m_previous(t_channel)
{
    t_channel = channel;
}

PaperGlyphChannelScope::~PaperGlyphChannelScope()
{
    t_channel = m_previous;
}

bool dxfGlyphDryRun(double limitMm, const std::function<bool(QTextStream&)>& write, QString* note,
                    double* worstMm)
{
    QString localNote;
    bool ok = false;
    double worst = 0.0;
    {
        WriterStateRestore restore;
        DxfTextFaceCaptureScope noCapture(nullptr);
        PaperGlyphChannelScope channel({&localNote, limitMm, 0.0});
        QString sink;
        QTextStream stream(&sink);
        ok = write && write(stream);
        stream.flush();
        worst = paperGlyphChannel().worstMm;
    }
    if (note)
        *note = localNote;
    if (worstMm)
        *worstMm = worst;
    return ok && localNote.isEmpty();
}

} // namespace Corva
