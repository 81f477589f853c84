#include "mainwindow/update/verifiedinstaller.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace Corva {

QByteArray VerifiedInstaller::sha256OfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        return {};
    }
    return hash.result();
}

bool VerifiedInstaller::record(const QString& path)
{
    clear();
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) {
        return false;
    }
    const QByteArray digest = sha256OfFile(path);
    if (digest.isEmpty()) {
        return false;
    }
    m_path = QDir::cleanPath(info.absoluteFilePath());
    m_sha256 = digest;
    return true;
}

void VerifiedInstaller::clear()
{
    m_path.clear();
    m_sha256.clear();
}

bool VerifiedInstaller::matches(const QString& path, QString* reason) const
{
    const auto fail = [reason](const QString& text) {
        if (reason) {
            *reason = text;
        }
        return false;
    };
    if (m_path.isEmpty()) {
        return fail(QStringLiteral("No hay un instalador descargado y validado por Corvantis."));
    }
    const QFileInfo info(path);
    if (path.isEmpty() || QDir::cleanPath(info.absoluteFilePath()) != m_path
        || info.isSymLink()) {
        return fail(QStringLiteral("El instalador indicado no es el que Corvantis descargó y "
                                   "validó."));
    }
    if (sha256OfFile(m_path) != m_sha256) {
        return fail(QStringLiteral("El instalador cambió después de validarse; descárguelo de "
                                   "nuevo."));
    }
    return true;
}

} // namespace Corva
