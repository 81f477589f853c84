// The settings file readers on any bytes: the file reader (with its setting aside of damaged
// content) in a private configuration folder, then each file's reader of the object it gives:
// "config.json" and "corvantis_config.json" (the font manager's "font-manager.json" goes
// through the same file reader). What a reader took from a file must be written and read back
// the same.
#include "../fuzzsupport.h"
#include "app/appconfig.h"
#include "app/configfileio.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

namespace {

QString g_path;

// A reader and its writer: what was read is written, and reading that back writes the same.
bool writtenBackTheSame(void (Corva::AppConfig::*apply)(const QJsonObject&),
                        QJsonObject (Corva::AppConfig::*write)() const, const QJsonObject& json)
{
    Corva::AppConfig first;
    (first.*apply)(json);
    const QJsonObject written = (first.*write)();
    Corva::AppConfig second;
    (second.*apply)(written);
    return (second.*write)() == written;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    const QString folder = CorvaFuzz::setUpTarget();
    // The readers never look outside this folder.
    qputenv("CORVANTIS_CONFIG_DIR", folder.toUtf8());
    g_path = folder + QStringLiteral("/config.json");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    {
        QFile file(g_path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const Corva::ConfigFileRead read = Corva::readConfigFile(g_path);
    if (!read.opened)
        std::abort(); // a small regular file is always read
    // Damaged content is set aside, never left under the name for the next save.
    if (read.setAsidePath.isEmpty() != QFile::exists(g_path))
        std::abort();
    if (!read.setAsidePath.isEmpty())
        QFile::remove(read.setAsidePath);
    QFile::remove(g_path);

    if (!writtenBackTheSame(&Corva::AppConfig::applyGlobalJson, &Corva::AppConfig::globalJson,
                            read.object) ||
        !writtenBackTheSame(&Corva::AppConfig::applyLocalJson, &Corva::AppConfig::localJson,
                            read.object))
        std::abort();

    return 0;
}
