#include "app/startup/startup.h"

#include "app/appconfig.h"
#include "app/applogger.h"
#include "app/apppalette.h"
#include "app/appresources.h"
#include "app/corvantistooltipfilter.h"
#include "cad/fonts/fontmanager.h"
#include "app/menutheme.h"
#include "app/runtimecapabilities.h"
#include "app/startup/cacertificates.h"
#include "app/startup/corvantisapplication.h"
#include "app/startup/startupsettings.h"
#include "app/uiprofile.h"
#include "uikit/macaccessibilityfix.h"
#include "uikit/uiprocesswaithook.h"

#include <QColorSpace>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QStyleFactory>
#include <QSurfaceFormat>
#include <QTimer>
#include <QTranslator>

namespace Corva {

int runCorvantis(int argc, char** argv, const MainWindowFactory& makeWindow)
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    RuntimeCapabilities::setRequestedCanvasBackend(requestedCanvasBackend(argc, argv));
    QCoreApplication::setAttribute(Qt::AA_UseDesktopOpenGL, true);

    QSurfaceFormat format;
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(4);
    QSurfaceFormat::setDefaultFormat(format);

    CorvantisApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromUtf8(kApplicationName));
    QCoreApplication::setApplicationVersion(QString::fromUtf8(kApplicationVersion));
    QCoreApplication::setOrganizationName(QString::fromUtf8(kOrganizationName));

    installAppLogging();
    installCrashHandler();
    Ui::installMacAccessibilityOwnershipFix();
    installUiProcessWaitHook();
    initAppResources();
    installBundledCaCertificates();

    AppConfig* config = AppConfig::instance();
    config->loadGlobal();
    config->loadLocal();
    app.setProperty("cvqUiLanguage", config->uiLanguage);

    FontManager::instance()->initialize();

    QTranslator translator;
    installTranslation(config->uiLanguage, translator);

    QImage iconImage(QStringLiteral(":/icons/Corvantis.png"));
    iconImage.setColorSpace(QColorSpace());
    QApplication::setWindowIcon(QIcon(QPixmap::fromImage(iconImage)));

    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette palette = applicationPalette();
    QApplication::setPalette(palette);
    applyTooltipPalette();
    setMenuTheme(menuThemeFromKey(config->contextMenuTheme));
    app.setStyleSheet(baseStyleSheet() + menuStyleQss(currentMenuTheme()));
    applyTooltipPalette();

    auto* tooltipFilter = new CorvantisTooltipFilter(&app);
    app.installEventFilter(tooltipFilter);
    installMenuStyleC(&app);

    const QFont font = interfaceFont();
    QApplication::setFont(font);

    std::unique_ptr<QMainWindow> owned = makeWindow();
    QMainWindow& window = *owned;
    window.setWindowTitle(
        QStringLiteral("Corvantis Pro %1").arg(QCoreApplication::applicationVersion()));

    QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    std::optional<QRect> available;
    bool compact = false;
    if (screen) {
        available = screen->availableGeometry();
        compact = Ui::autoProfileForScreen(screen, Ui::UiSurface::MainWindow).compact;
    }
    const InitialGeometry initial = initialWindowGeometry(available, compact);
    window.setGeometry(initial.geometry);
    window.setProperty("startMaximized", initial.startMaximized);

    app.setMainWindow(&window);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() >= 2 && QFile::exists(arguments.at(1))) {
        const QString path = arguments.at(1);
        QPointer<QMainWindow> guarded(&window);
        QTimer::singleShot(300, &window, [guarded, path] {
            if (guarded) {
                QMetaObject::invokeMethod(guarded.data(), "openFile", Q_ARG(QString, path));
            }
        });
    }

    const int code = app.exec();
    app.setMainWindow(nullptr);
    owned.reset();
    return code;
}

} // namespace Corva
