#pragma once

#include <QString>

#include <functional>

class QTextStream;

// The channel between the exact glyph-label writer and whoever asks it to write: the tolerance it
// checks glyph positions against, the worst deviation it measured and where it reports the first
// problem. One per thread: planning sets it for a dry run, the sheet exporter for an export.

namespace Corva {

struct PaperGlyphChannel
{
    // Where the first problem goes; a message is written only into an empty string, so the
    // first problem of a label wins. Null: nobody listens.
    QString* exportError = nullptr;
    // Largest deviation (millimetres) a glyph start or run end may have.
    double limitMm = 1.0;
    // Largest deviation measured so far (millimetres).
    double worstMm = 0.0;

    // Reports a problem unless one was reported already (or nobody listens).
    void report(const QString& message) const;
};

PaperGlyphChannel& paperGlyphChannel();

// Sets the channel while it lives, restoring the previous one.
class PaperGlyphChannelScope
{
public:
    explicit PaperGlyphChannelScope(const PaperGlyphChannel& channel);
    ~PaperGlyphChannelScope();
    PaperGlyphChannelScope(const PaperGlyphChannelScope&) = delete;
    PaperGlyphChannelScope& operator=(const PaperGlyphChannelScope&) = delete;

private:
    PaperGlyphChannel m_previous;
};

// Writes a label into a throw-away stream to learn whether it can be written within limitMm and
// what its worst deviation is. The dry run leaves no trace: the writer state (handle counter,
// layers, styles and linetypes named, notices, skipped-entity counts) is put back as it was, the
// text-face capture of the thread is suspended meanwhile (so no handle of a text that never
// reaches the file is recorded, nor a face recorded under a handle the real text takes later),
// and the glyph channel is restored. True when write returned true and reported no problem.
bool dxfGlyphDryRun(double limitMm, const std::function<bool(QTextStream&)>& write,
                    QString* note = nullptr, double* worstMm = nullptr);

} // namespace Corva
