#include "app/keychaincredentialstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace Corva {

namespace {

// Runs a keychain job to its end. QtKeychain reports through signals, so a short local
// loop is needed; without an application object there is no loop and no keychain.
bool runJob(QKeychain::Job& job)
{
    if (!QCoreApplication::instance()) {
        return false;
    }
    job.setAutoDelete(false);
    job.setInsecureFallback(false);
    QEventLoop loop;
    QObject::connect(&job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    job.start();
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return job.error() == QKeychain::NoError;
}

} // namespace

KeychainCredentialStore::KeychainCredentialStore(QString service) : m_service(std::move(service)) {}

std::optional<QString> KeychainCredentialStore::read(const QString& entry)
{
    const auto session = m_sessionOnly.constFind(entry);
    if (session != m_sessionOnly.constEnd()) {
        return *session;
    }
    QKeychain::ReadPasswordJob job(m_service);
    job.setKey(entry);
    if (!runJob(job)) {
        return std::nullopt;
    }
    return job.textData();
}

bool KeychainCredentialStore::write(const QString& entry, const QString& secret)
{
    QKeychain::WritePasswordJob job(m_service);
    job.setKey(entry);
    job.setTextData(secret);
    if (runJob(job)) {
        m_sessionOnly.remove(entry);
        return true;
    }
    m_sessionOnly.insert(entry, secret);
    qWarning().noquote() << QStringLiteral(
                                "[Config] No hay almacén de credenciales disponible (%1); la "
                                "clave \"%2\" se conserva solo durante esta sesión.")
                                .arg(job.errorString(), entry);
    return false;
}

bool KeychainCredentialStore::remove(const QString& entry)
{
    m_sessionOnly.remove(entry);
    QKeychain::DeletePasswordJob job(m_service);
    job.setKey(entry);
    return runJob(job) || job.error() == QKeychain::EntryNotFound;
}

} // namespace Corva
