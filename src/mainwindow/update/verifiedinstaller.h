#pragma once

#include <QByteArray>
#include <QString>

namespace Corva {

// The installer the update manager downloaded and verified, remembered with the SHA-256 of
// its content at that moment. An install request runs a file only when it is that same file,
// unchanged: a path from anywhere else (the update dialog's signal, a stale path, a file
// replaced after the check) is refused.
class VerifiedInstaller
{
public:
    // Called when the update manager reports a finished, verified download.
    bool record(const QString& path);
    void clear();
    // True when path is the recorded installer and its content still has the recorded hash;
    // otherwise false with a Spanish reason.
    bool matches(const QString& path, QString* reason) const;
    QString path() const { return m_path; }

    static QByteArray sha256OfFile(const QString& path);

private:
    QString m_path;
    QByteArray m_sha256;
};

} // namespace Corva
