#pragma once

// The walk over the font sources, run on a worker thread: it touches only the file system and
// its own result. Files that changed since the catalog last saw them are also read and probed
// here, so the GUI thread never reads a font file's bytes itself.

#include "cad/fonts/fontfileprobe.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace Corva {

struct FontFileStamp
{
    qint64 size = -1;
    qint64 modified = -1; // milliseconds since the Unix epoch
    bool operator==(const FontFileStamp&) const = default;
};

struct DiscoveredFontFile
{
    QString path; // normalised
    FontFileStamp stamp;
    bool shx = false;
    bool probed = false; // false: unchanged since the catalog saw it (or an SHX file)
    FontFileProbe probe;
};

struct FontDiscovery
{
    QList<DiscoveredFontFile> files; // in the order found
    QStringList directories;         // normalised folders to watch
    QStringList messages;
    bool complete = true;            // false when a walk limit cut the search short
};

struct FontDiscoveryLimits
{
    int maxDepth = 16;
    qint64 maxVisits = 50000;
};

// Walks `sources` (normalised paths) in order. `known` holds the stamps of the catalog's files;
// a file found with the same stamp is not read again.
FontDiscovery discoverFonts(const QStringList& sources, const QHash<QString, FontFileStamp>& known,
                            const FontDiscoveryLimits& limits = {});

// Size and modification time of a file now.
FontFileStamp fontFileStamp(const QString& path);

} // namespace Corva
