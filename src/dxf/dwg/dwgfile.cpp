#include "dxf/dwg/dwgfile.h"

#include <QFile>

namespace Corva {

bool readDwgFileBytes(const std::string& path, std::vector<uint8_t>& out)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = file.size();
    if (size < 0)
        return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    qint64 done = 0;
    while (done < size) {
        const qint64 n = file.read(reinterpret_cast<char*>(bytes.data()) + done, size - done);
        if (n <= 0)
            break;
        done += n;
    }
    if (file.error() != QFileDevice::NoError)
        return false;
    bytes.resize(static_cast<size_t>(done));
    out = std::move(bytes);
    return true;
}

} // namespace Corva
