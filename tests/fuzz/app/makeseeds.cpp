// Writes the settings files fuzz target's seed corpus: the three settings files as the program
// saves them, from defaults and from changed settings. Usage: make_app_fuzz_seeds <folder>.
#include "../fuzzsupport.h"
#include "app/appconfig.h"
#include "app/configfileio.h"

#include <QCoreApplication>
#include <QJsonArray>

using namespace Corva;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = CorvaFuzz::seedFolder(argc, argv);
    if (folder.isEmpty())
        return 2;
    bool ok = true;
    const auto write = [&](const QString& name, const QJsonObject& json) {
        ok &= writeConfigFile(folder + QLatin1Char('/') + name, json, nullptr);
    };

    AppConfig defaults;
    write(QStringLiteral("config_predeterminado.json"), defaults.globalJson());
    write(QStringLiteral("corvantis_config_predeterminado.json"), defaults.localJson());

    AppConfig changed;
    changed.defaultCountry = QStringLiteral("Chile");
    changed.userEngineer = QStringLiteral("Ing. Pérez");
    changed.uiLanguage = QStringLiteral("en");
    changed.defaultCoordSystem.zone = 17;
    changed.memoriaMode = QStringLiteral("Detallado");
    changed.canvasWhiteBackground = false;
    changed.autosaveIntervalMinutes = 12;
    changed.crsRecent = QJsonArray{QJsonObject{{QStringLiteral("id"), QStringLiteral("EPSG:32718")}}};
    write(QStringLiteral("config_cambiado.json"), changed.globalJson());
    write(QStringLiteral("corvantis_config_cambiado.json"), changed.localJson());

    // The shape of the font manager's "font-manager.json" (it lives in the cad area, above
    // this generator), which the same file reader opens.
    write(QStringLiteral("font-manager.json"),
          QJsonObject{{QStringLiteral("version"), 1},
                      {QStringLiteral("substitutions"),
                       QJsonObject{{QStringLiteral("romans"), QStringLiteral("DejaVu Sans")}}},
                      {QStringLiteral("automatic"), false},
                      {QStringLiteral("sources"),
                       QJsonArray{QStringLiteral("/usr/share/fonts/truetype"),
                                  QStringLiteral("~/fuentes/Mono.ttf")}}});
    return ok ? 0 : 1;
}
