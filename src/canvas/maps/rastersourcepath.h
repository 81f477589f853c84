#pragma once

// Raster paths named in a project file are outside input. The raster helper hands its path to
// GDAL, which would also open network and archive addresses (/vsicurl/, /vsis3/, "http://…",
// driver prefixes such as "WMS:"): a project from someone else could make the program fetch
// from any server. A path is handed on only when it names an existing local regular file; it
// is handed on absolute and cleaned, so it never begins with "-".

#include <QString>

#include <optional>

namespace Corva {

struct RasterSourcePathCheck
{
    std::optional<QString> path;  // absolute, cleaned; set when usable
    QString message;              // Spanish, when refused
};

RasterSourcePathCheck checkLocalRasterSourcePath(const QString& path);

} // namespace Corva
