// The settings file readers on any bytes: the file reader (with its setting aside of damaged
// content) in a private configuration folder, then each file's reader of the object it gives:
// "config.json", "corvantis_config.json" and "font_manager.json". What a reader took from a
// file must be written and read back the same.
#include "app/appconfig.h"
#include "app/configfileio.h"
#include "app/fontmanager.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

QString g_path;

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    static int argc = 1;
    static char name[] = "fuzz_settingsfiles";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    // The readers never look outside this folder.
    qputenv("CORVANTIS_CONFIG_DIR", dir.path().toUtf8());
    g_path = dir.filePath(QStringLiteral("config.json"));
    qInstallMessageHandler(quiet);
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

    Corva::AppConfig global;
    global.applyGlobalJson(read.object);
    const QJsonObject globalWritten = global.globalJson();
    Corva::AppConfig globalAgain;
    globalAgain.applyGlobalJson(globalWritten);
    if (globalAgain.globalJson() != globalWritten)
        std::abort();

    Corva::AppConfig local;
    local.applyLocalJson(read.object);
    const QJsonObject localWritten = local.localJson();
    Corva::AppConfig localAgain;
    localAgain.applyLocalJson(localWritten);
    if (localAgain.localJson() != localWritten)
        std::abort();

    const Corva::FontManagerSettings fonts = Corva::fontManagerSettingsFromJson(read.object);
    const Corva::FontManagerSettings fontsAgain = Corva::fontManagerSettingsFromJson(
        QJsonObject{{QStringLiteral("automatic"), fonts.automatic},
                    {QStringLiteral("sources"), QJsonArray::fromStringList(fonts.sources)}});
    if (fontsAgain.automatic != fonts.automatic || fontsAgain.sources != fonts.sources)
        std::abort();
    return 0;
}
