#pragma once

#include <QString>

#include <optional>

namespace Corva {

// Where secrets (API keys) live: the platform's credential store, never a plain file.
// Implementations answer synchronously.
class CredentialStore
{
public:
    virtual ~CredentialStore() = default;
    // The stored secret, or nothing when there is none or the store cannot be reached.
    virtual std::optional<QString> read(const QString& entry) = 0;
    // False when the secret could not be stored.
    virtual bool write(const QString& entry, const QString& secret) = 0;
    virtual bool remove(const QString& entry) = 0;
};

} // namespace Corva
