#pragma once

#include <QString>
#include <QStringList>

namespace Corva {

// While alive, warnings, notices and errors of the message cards are recorded as text
// on the calling thread instead of shown; questions are still asked. Captures nest
// strictly: the innermost one receives.
class ScopedMessageCapture
{
public:
    ScopedMessageCapture();
    ~ScopedMessageCapture();
    ScopedMessageCapture(const ScopedMessageCapture&) = delete;
    ScopedMessageCapture& operator=(const ScopedMessageCapture&) = delete;

    static ScopedMessageCapture* active();

    // Appends "title: text", or the text alone when the title is blank.
    void record(const QString& title, const QString& text);
    const QStringList& messages() const { return m_messages; }

private:
    ScopedMessageCapture* m_previous = nullptr;
    QStringList m_messages;
};

} // namespace Corva
