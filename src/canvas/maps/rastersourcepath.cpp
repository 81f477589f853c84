#include "canvas/maps/rastersourcepath.h"

#include <QDir>
#include <QFileInfo>

namespace Corva {

RasterSourcePathCheck checkLocalRasterSourcePath(const QString& text)
{
    RasterSourcePathCheck check;
    const QString path = text.trimmed();
    if (path.isEmpty()) {
        check.message = QStringLiteral("La capa no indica un archivo ráster.");
        return check;
    }
    // GDAL virtual file systems and connection strings ("/vsicurl/…", "http://…", "WMS:…"):
    // never a local file. Only absolute paths are local; the test is repeated on the cleaned
    // path, which is what GDAL receives ("/x/../vsicurl/…" cleans to "/vsicurl/…").
    const auto virtualPath = [](const QString& p) {
        return p.startsWith(QLatin1String("/vsi"), Qt::CaseInsensitive) || p.contains(QLatin1String("://"));
    };
    if (virtualPath(path) || !QDir::isAbsolutePath(path) || virtualPath(QDir::cleanPath(path))) {
        check.message = QStringLiteral("La ruta ráster «%1» no es un archivo local; no se abrirá.").arg(path.left(200));
        return check;
    }
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile() || !info.isReadable()) {
        check.message = QStringLiteral("No se encontró el archivo ráster «%1».").arg(path.left(200));
        return check;
    }
    check.path = QDir::cleanPath(info.absoluteFilePath());
    return check;
}

} // namespace Corva
