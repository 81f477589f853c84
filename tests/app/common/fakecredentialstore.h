#pragma once

#include "app/credentialstore.h"

#include <QHash>

// An in-memory credential store for tests; `available` false behaves like a machine
// without a keychain.
class FakeCredentialStore : public Corva::CredentialStore
{
public:
    bool available = true;
    QHash<QString, QString> entries;
    int writes = 0;
    int removals = 0;

    std::optional<QString> read(const QString& entry) override
    {
        if (!available || !entries.contains(entry)) {
            return std::nullopt;
        }
        return entries.value(entry);
    }
    bool write(const QString& entry, const QString& secret) override
    {
        ++writes;
        if (!available) {
            return false;
        }
        entries.insert(entry, secret);
        return true;
    }
    bool remove(const QString& entry) override
    {
        ++removals;
        entries.remove(entry);
        return available;
    }
};
