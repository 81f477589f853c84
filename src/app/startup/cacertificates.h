#pragma once

#include <QStringList>

namespace Corva {

// The intermediate CA certificates kept among the resources, in the order they are added.
QStringList bundledCaCertificatePaths();

// Adds the certificates found at `paths` (PEM) after the system's CA certificates in the
// default TLS configuration. Unreadable files are logged and skipped; with an empty system
// store nothing changes (the bundled ones are never trusted alone). Returns how many
// certificates were added.
int installCaCertificates(const QStringList& paths);
void installBundledCaCertificates();

} // namespace Corva
