#pragma once

// Map-service addresses named in a project file are outside input: a project received from
// someone else must not make the program fetch from the user's own machine or local network
// (routers, intranet services) or through schemes other than the web's. An address is used
// only when it is http or https with a host, and a host that is loopback, private, link-local
// or unspecified (written as a literal address or as "localhost") only when the user approved
// that host. Names are checked as written; the downloader checks the address a name resolves
// to when it connects.

#include <QSet>
#include <QString>

namespace Corva {

struct MapServiceAddressCheck
{
    bool allowed = false;
    // Refused only because the host is local or private: the user may approve it.
    bool needsConsent = false;
    QString host;     // lower case, as parsed
    QString message;  // Spanish, for the user, when refused
};

// `approvedHosts`: lower-case hosts the user allowed although they are local or private.
MapServiceAddressCheck checkMapServiceAddress(const QString& url, const QSet<QString>& approvedHosts = {});

// True for loopback, private (RFC 1918, shared 100.64/10, IPv6 unique local), link-local and
// unspecified addresses and for "localhost" names.
bool isLocalOrPrivateHost(const QString& host);

} // namespace Corva
