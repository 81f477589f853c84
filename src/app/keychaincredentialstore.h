#pragma once

#include "app/credentialstore.h"

#include <QHash>

namespace Corva {

// The user's keychain (Secret Service on Linux) through QtKeychain. When no keychain
// answers, secrets are kept in memory for this session only and the log says they were not
// stored; they never fall back to a plain file.
class KeychainCredentialStore : public CredentialStore
{
public:
    explicit KeychainCredentialStore(QString service);

    std::optional<QString> read(const QString& entry) override;
    bool write(const QString& entry, const QString& secret) override;
    bool remove(const QString& entry) override;

private:
    QString m_service;
    QHash<QString, QString> m_sessionOnly;
};

} // namespace Corva
