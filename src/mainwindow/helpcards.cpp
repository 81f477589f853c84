#include "mainwindow/helpcards.h"

#include "app/runtimecapabilities.h"

#include <QGuiApplication>
#include <QLibraryInfo>
#include <QSysInfo>

namespace Corva {

QString aboutCardHtml(const QString& version)
{
    return QStringLiteral(
               "<h2>Corvantis Pro %1</h2>"
               "<p><b>Ingeniería Topográfica</b></p>"
               "<p>Corvantis Pro es una herramienta de autor para dibujar, revisar y preparar "
               "planos topográficos, cuadros técnicos y documentos de trabajo.</p>"
               "<p>Incluye plantillas básicas editables y un editor de plantillas para que cada "
               "profesional las adapte a su práctica.</p>"
               "<p>Las plantillas incluidas no son oficiales, especializadas, certificadas, "
               "homologadas ni aprobadas por ninguna autoridad, entidad receptora o cliente.</p>"
               "<p><b>Responsabilidad profesional:</b> el programa no certifica ningún formato ni "
               "garantiza la aceptación de un archivo; la revisión técnica, normativa y "
               "documental de cada archivo exportado corresponde al profesional responsable.</p>"
               "<hr/>"
               "<p>Corvantis · Lima, Perú<br/>soporte@corvantis.pe<br/>www.corvantis.pe</p>"
               "<hr/>"
               "<p>© Corvantis. Todos los derechos reservados.</p>"
               "<p><small>El uso del programa se rige por el contrato de licencia de usuario "
               "final y los documentos del menú Ayuda.</small></p>"
               "<p><small>Los componentes de otros autores (Qt 6, GDAL, Python y otros) se rigen "
               "cada uno por su propia licencia; véase Ayuda → Licencias de terceros…</small></p>")
        .arg(version.toHtmlEscaped());
}

QString systemDiagnosticsReport(const QString& summary, const QString& detail)
{
    return QStringLiteral("Corvantis - Diagnóstico del sistema\n%1\n\n%2").arg(summary, detail);
}

QString runtimeSummaryLine()
{
    return QStringLiteral("Corvantis Pro %1 · Qt %2 · %3")
        .arg(QCoreApplication::applicationVersion(), QString::fromLatin1(qVersion()),
             RuntimeCapabilities::canvasDescription());
}

QString runtimeDetailText()
{
    QStringList lines;
    lines << QStringLiteral("Sistema: %1").arg(QSysInfo::prettyProductName());
    lines << QStringLiteral("Arquitectura: %1").arg(QSysInfo::currentCpuArchitecture());
    lines << QStringLiteral("Núcleo: %1 %2").arg(QSysInfo::kernelType(), QSysInfo::kernelVersion());
    lines << QStringLiteral("Qt: %1 (compilado con %2)")
                 .arg(QString::fromLatin1(qVersion()), QStringLiteral(QT_VERSION_STR));
    lines << QStringLiteral("Plataforma gráfica: %1").arg(QGuiApplication::platformName());
    lines << QStringLiteral("Lienzo: %1").arg(RuntimeCapabilities::canvasDescription());
    return lines.join(QLatin1Char('\n'));
}

} // namespace Corva
