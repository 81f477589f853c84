#include "canvas/maps/mapserviceaddress.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QUrl>

namespace Corva {

namespace {

bool localIPv4(quint32 a)
{
    const auto in = [a](quint32 net, int bits) { return (a >> (32 - bits)) == (net >> (32 - bits)); };
    return in(0x00000000u, 8)        // 0.0.0.0/8, "this network"
        || in(0x0A000000u, 8)        // 10/8
        || in(0x64400000u, 10)       // 100.64/10, shared (carrier) address space
        || in(0x7F000000u, 8)        // 127/8, loopback
        || in(0xA9FE0000u, 16)       // 169.254/16, link-local
        || in(0xAC100000u, 12)       // 172.16/12
        || in(0xC0A80000u, 16);      // 192.168/16
}

// Hosts made only of digits, dots and hex letters with an x are numeric forms (127.1,
// 0x7f.0.0.1, 2130706433) that resolvers accept as addresses.
bool looksNumeric(const QString& host)
{
    if (host.isEmpty())
        return false;
    bool digit = false;
    for (const QChar c : host) {
        if (c.isDigit())
            digit = true;
        else if (c != QLatin1Char('.') && c != QLatin1Char('x') && !(c >= QLatin1Char('a') && c <= QLatin1Char('f')))
            return false;
    }
    return digit && (host.at(0).isDigit());
}

} // namespace

bool isLocalOrPrivateHost(const QString& hostIn)
{
    QString host = hostIn.trimmed().toLower();
    if (host.endsWith(QLatin1Char('.')))
        host.chop(1);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (host.isEmpty())
        return true;
    if (host == QLatin1String("localhost") || host.endsWith(QLatin1String(".localhost")))
        return true;
    QHostAddress address;
    if (!address.setAddress(host))
        return looksNumeric(host);  // a numeric form Qt does not read: treat it as local
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return localIPv4(address.toIPv4Address());
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped)
        return localIPv4(v4);
    const Q_IPV6ADDR v6 = address.toIPv6Address();
    bool zero = true;
    for (int i = 0; i < 16; ++i)
        zero = zero && v6[i] == 0;
    if (zero)
        return true;  // ::
    return address.isLoopback() || (v6[0] & 0xFE) == 0xFC   // fc00::/7, unique local
        || (v6[0] == 0xFE && (v6[1] & 0xC0) == 0x80)           // fe80::/10, link-local
        || (v6[0] == 0xFE && (v6[1] & 0xC0) == 0xC0);          // fec0::/10, old site-local
}

MapServiceAddressCheck checkMapServiceAddress(const QString& text, const QSet<QString>& approvedHosts)
{
    MapServiceAddressCheck check;
    const QString trimmed = text.trimmed();
    // Tile templates name their parts in braces ({s}.tile…/{z}/{x}/{y}); a stand-in makes the
    // address parseable without changing its scheme or where its host is.
    QString concrete = trimmed;
    static const QRegularExpression placeholder(QStringLiteral("\\{[A-Za-z_]+\\}"));
    concrete.replace(placeholder, QStringLiteral("0"));
    const QUrl url(concrete, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (trimmed.isEmpty() || !url.isValid()) {
        check.message = QStringLiteral("La dirección del servicio de mapas no es válida.");
        return check;
    }
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        check.message = QStringLiteral("La dirección del servicio de mapas «%1» no usa http ni https; no se usará.")
                            .arg(trimmed.left(200));
        return check;
    }
    check.host = url.host().toLower();
    if (check.host.isEmpty()) {
        check.message = QStringLiteral("La dirección del servicio de mapas «%1» no indica un servidor.").arg(trimmed.left(200));
        return check;
    }
    if (isLocalOrPrivateHost(check.host) && !approvedHosts.contains(check.host)) {
        check.needsConsent = true;
        check.message = QStringLiteral("El servicio de mapas «%1» está en este equipo o en una red privada; "
                                       "solo se consultará si usted lo autoriza.")
                            .arg(check.host);
        return check;
    }
    check.allowed = true;
    return check;
}

} // namespace Corva
