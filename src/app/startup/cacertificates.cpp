#include "app/startup/cacertificates.h"

#include <QDebug>
#include <QSslCertificate>
#include <QSslConfiguration>

namespace Corva {

QStringList bundledCaCertificatePaths()
{
    return {QStringLiteral(":/certs/ThawteTLSRSACAG1.pem"),
            QStringLiteral(":/certs/SectigoPublicServerAuthenticationCADVR36.pem")};
}

int installCaCertificates(const QStringList& paths)
{
    QList<QSslCertificate> embedded;
    for (const QString& path : paths) {
        const QList<QSslCertificate> certificates =
            QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (certificates.isEmpty()) {
            qWarning() << "[SSL] Certificado intermedio embebido ilegible:" << path;
            continue;
        }
        embedded += certificates;
    }
    if (embedded.isEmpty()) {
        return 0;
    }
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    if (system.isEmpty()) {
        qWarning() << "[SSL] Store de CAs del sistema vacío; se omiten los intermedios embebidos";
        return 0;
    }
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    configuration.setCaCertificates(system + embedded);
    QSslConfiguration::setDefaultConfiguration(configuration);
    qInfo() << "[SSL]" << embedded.size()
            << "certificados intermedios embebidos añadidos a la configuración TLS por defecto";
    return static_cast<int>(embedded.size());
}

void installBundledCaCertificates()
{
    installCaCertificates(bundledCaCertificatePaths());
}

} // namespace Corva
