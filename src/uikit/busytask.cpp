#include "uikit/busytask.h"

#include "core/guithread.h"

#include "uikit/nestedstep.h"
#include "uikit/progresssheet.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QPointer>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <optional>

namespace Corva {

namespace {

QString processingText()
{
    return QCoreApplication::translate("Corva::ProgressSheet", "Procesando");
}

bool isTrailingDot(QChar c)
{
    return c == QLatin1Char('.') || c == QChar(0x2026);
}

// Removes trailing dots and ellipses; blanks between them go too, so a title made only
// of dots and blanks ends up empty.
QString stripTrailingDots(QString text)
{
    while (!text.isEmpty() && (isTrailingDot(text.back()) || text.back().isSpace()))
        text.chop(1);
    return text;
}

ProgressSheet::Icon iconFor(const QString& title, const QString& filePath)
{
    const QString suffix = QFileInfo(filePath).suffix().toLower();
    static const QStringList rasterSuffixes = {
        QStringLiteral("tiff"), QStringLiteral("tif"), QStringLiteral("ecw"), QStringLiteral("jp2"),
        QStringLiteral("vrt"),  QStringLiteral("las"), QStringLiteral("laz")};
    if (!filePath.isEmpty() && !suffix.isEmpty()) {
        if (rasterSuffixes.contains(suffix))
            return ProgressSheet::Raster;
        if (suffix == QLatin1String("cvx"))
            return ProgressSheet::ProjectFile;
        if (suffix == QLatin1String("pdf"))
            return ProgressSheet::Pdf;
        if (suffix == QLatin1String("dxf") || suffix == QLatin1String("dwg"))
            return ProgressSheet::Cad;
    }
    const QString lower = title.toLower();
    if (lower.contains(QLatin1String("pdf")))
        return ProgressSheet::Pdf;
    if (lower.contains(QLatin1String("descarg")))
        return ProgressSheet::Download;
    if (lower.contains(QLatin1String("dxf")) || lower.contains(QLatin1String("dwg")) ||
        lower.contains(QLatin1String("cad")))
        return ProgressSheet::Cad;
    static const QStringList rasterWords = {
        QStringLiteral("raster"),  QStringLiteral("ráster"), QStringLiteral("ortomosaico"),
        QStringLiteral("geotiff"), QStringLiteral("dsm"),    QStringLiteral("terreno"),
        QStringLiteral("curvas"),  QStringLiteral("mdt"),    QStringLiteral("dem"),
        QStringLiteral("nube"),    QStringLiteral("tin")};
    for (const QString& word : rasterWords) {
        if (lower.contains(word))
            return ProgressSheet::Raster;
    }
    if (lower.startsWith(QLatin1String("buscando")))
        return ProgressSheet::Search;
    return ProgressSheet::Document;
}

} // namespace

QString sheetAction(const QString& text)
{
    QString action = stripTrailingDots(text.trimmed()).trimmed();
    static const QString withComma = QStringLiteral(", por favor espere");
    static const QString withoutComma = QStringLiteral(" por favor espere");
    if (action.endsWith(withComma, Qt::CaseInsensitive))
        action.chop(withComma.size());
    else if (action.endsWith(withoutComma, Qt::CaseInsensitive))
        action.chop(withoutComma.size());
    action = stripTrailingDots(action).trimmed();
    if (action.endsWith(QLatin1Char(',')))
        action.chop(1);
    if (action.isEmpty())
        action = processingText();
    return action;
}

QString nestedDetail(const QString& title, const QString& filePath)
{
    QString detail = sheetAction(title);
    if (!filePath.isEmpty())
        detail += QStringLiteral(" · ") + QFileInfo(filePath).fileName();
    return detail;
}

ProgressSheet* createCompactSheet(QWidget* host, const QString& title, const QString& filePath,
                                  bool cancellable)
{
    auto* sheet = new ProgressSheet(ProgressSheet::hostFor(host), ProgressSheet::Compact);
    sheet->setIcon(iconFor(title, filePath));
    sheet->setAction(sheetAction(title));
    if (!filePath.isEmpty())
        sheet->setFile(filePath, true);
    sheet->setSteps({ProgressSheetStep{QString(), QString(), 1.0}});
    sheet->setCancellable(cancellable);
    return sheet;
}

NestedStep::NestedStep(ProgressSheet* sheet, const QString& detail) : m_sheet(sheet)
{
    if (!m_sheet)
        return;
    m_savedDetail = m_sheet->currentDetail();
    m_savedProgress = m_sheet->stepProgress();
    m_savedIndex = m_sheet->currentStep();
    m_sheet->setStepDetail(detail);
    m_sheet->setStepProgress(-1.0);
}

NestedStep::~NestedStep()
{
    if (!m_sheet || m_sheet->isClosing() || m_sheet->currentStep() != m_savedIndex)
        return;
    m_sheet->setStepDetail(m_savedDetail);
    m_sheet->setStepProgress(m_savedProgress);
}

bool runTaskWithBusyDialog(QWidget* host, const BusyTaskInfo& info,
                           const std::function<void()>& task)
{
    if (!task)
        return true;
    if (!isGuiThread()) {
        try {
            task();
        } catch (...) {
            return false;
        }
        return true;
    }

    auto failed = std::make_shared<std::atomic<bool>>(false);
    QFuture<void> future = QtConcurrent::run([task, failed]() {
        try {
            task();
        } catch (...) {
            failed->store(true);
        }
    });
    QFutureWatcher<void> watcher;
    watcher.setFuture(future);

    std::optional<NestedStep> nested;
    QPointer<ProgressSheet> compact;
    if (!info.title.isEmpty()) {
        if (ProgressSheet* running = ProgressSheet::active()) {
            nested.emplace(running, nestedDetail(info.title, info.filePath));
        } else {
            compact = createCompactSheet(host, info.title, info.filePath, false);
            compact->begin();
        }
    }
    ProgressSheet::waitUntil([&watcher]() { return watcher.isFinished(); });
    watcher.waitForFinished();
    if (compact)
        compact->finishQuiet();
    nested.reset();
    return !failed->load();
}

bool runTaskWithBusyDialog(QWidget* host, const QString& title, const std::function<void()>& task,
                           bool showSheet)
{
    if (!showSheet)
        return runTaskWithBusyDialog(host, BusyTaskInfo{}, task);
    return runTaskWithBusyDialog(
        host, BusyTaskInfo{title.isEmpty() ? processingText() : title, QString()}, task);
}

} // namespace Corva
