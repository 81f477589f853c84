#include "uikit/progresssheet.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMainWindow>
#include <QMouseEvent>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

// The sheets that began and have not finished, in the order in which they began.
// Touched only on the GUI thread.
QList<ProgressSheet*>& activeSheets()
{
    static QList<ProgressSheet*> sheets;
    return sheets;
}

bool isShieldedEvent(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        return true;
    default:
        return false;
    }
}

} // namespace

ProgressSheet::ProgressSheet(QWidget* host, Density density)
    : QDialog(host ? host->window() : nullptr,
              Qt::Dialog | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint),
      m_host(host), m_density(density)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setWindowModality(Qt::ApplicationModal);
    setObjectName(QStringLiteral("corvaProgressSheet"));
    setWindowTitle(QStringLiteral("Corvantis"));

    m_showTimer = new QTimer(this);
    m_showTimer->setSingleShot(true);
    connect(m_showTimer, &QTimer::timeout, this, &ProgressSheet::onShowTimer);
    m_animationTimer = new QTimer(this);
    m_animationTimer->setInterval(33);
    connect(m_animationTimer, &QTimer::timeout, this, &ProgressSheet::onAnimationTick);
    m_rescueTimer = new QTimer(this);
    m_rescueTimer->setSingleShot(true);
    connect(m_rescueTimer, &QTimer::timeout, this, &ProgressSheet::onRescueTimer);

    if (host && host->window())
        host->window()->installEventFilter(this);
}

ProgressSheet::~ProgressSheet()
{
    releaseInputShield();
    leaveActiveList();
}

// ---------------------------------------------------------------------------------
// Static helpers

QWidget* ProgressSheet::hostFor(QWidget* w)
{
    QWidget* c = w ? w->window() : QApplication::activeWindow();
    if (!c || !c->isVisible() || qobject_cast<ProgressSheet*>(c)) {
        QWidget* found = nullptr;
        const QWidgetList tops = QApplication::topLevelWidgets();
        for (QWidget* top : tops) {
            if (qobject_cast<QMainWindow*>(top) && top->isVisible()) {
                found = top;
                break;
            }
        }
        if (!found) {
            qint64 bestArea = -1;
            for (QWidget* top : tops) {
                if (!top->isVisible() || qobject_cast<ProgressSheet*>(top))
                    continue;
                const Qt::WindowType type = top->windowType();
                if (type == Qt::Popup || type == Qt::ToolTip)
                    continue;
                const qint64 area = qint64(top->width()) * qint64(top->height());
                if (area > bestArea) {
                    bestArea = area;
                    found = top;
                }
            }
        }
        if (found)
            c = found;
    }
    if (auto* mw = qobject_cast<QMainWindow*>(c)) {
        if (mw->centralWidget() && mw->centralWidget()->isVisible())
            return mw->centralWidget();
    }
    if (w && w != c && w->isVisible() && w->width() >= 520 && w->height() >= 260)
        return w;
    return c;
}

ProgressSheet* ProgressSheet::active()
{
    const QList<ProgressSheet*>& sheets = activeSheets();
    for (auto it = sheets.crbegin(); it != sheets.crend(); ++it) {
        if (!(*it)->m_closing)
            return *it;
    }
    return nullptr;
}

void ProgressSheet::waitUntil(const std::function<bool()>& done)
{
    if (!done)
        return;
    while (!done()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 30);
        if (done())
            break;
        QThread::msleep(4);
    }
}

QString ProgressSheet::fileSizeText(qint64 bytes)
{
    if (bytes < 1)
        return {};
    if (bytes <= 1023)
        return QStringLiteral("%1 B").arg(bytes);
    constexpr qint64 kMiB = qint64(1) << 20;
    constexpr qint64 kGiB = qint64(1) << 30;
    if (bytes < kMiB) {
        const qint64 kb = std::max<qint64>(1, qint64(double(bytes) / 1024.0 + 0.5));
        return QStringLiteral("%1 KB").arg(kb);
    }
    QLocale spanish(QLocale::Spanish, QLocale::Spain);
    spanish.setNumberOptions(QLocale::OmitGroupSeparator);
    if (bytes < kGiB)
        return spanish.toString(double(bytes) / double(kMiB), 'f', 1) + QStringLiteral(" MB");
    return spanish.toString(double(bytes) / double(kGiB), 'f', 1) + QStringLiteral(" GB");
}

QString ProgressSheet::displayPath(const QString& path)
{
    const QString absolute = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    const QString home = QDir::homePath();
    if (!home.isEmpty() && absolute.startsWith(home + QLatin1Char('/')))
        return QLatin1Char('~') + absolute.mid(home.size());
    return absolute;
}

// ---------------------------------------------------------------------------------
// Setters

void ProgressSheet::setIcon(Icon icon)
{
    m_icon = icon;
    scheduleRepaint();
}

void ProgressSheet::setAction(const QString& text)
{
    m_action = text;
    scheduleRepaint();
}

void ProgressSheet::setDoneAction(const QString& text)
{
    m_doneAction = text;
    scheduleRepaint();
}

void ProgressSheet::setDoneSummary(const QString& text)
{
    m_doneSummary = text;
    scheduleRepaint();
}

void ProgressSheet::setTitle(const QString& text)
{
    m_title = text;
    scheduleRepaint();
}

void ProgressSheet::setSubtitle(const QString& text)
{
    m_subtitle = text;
    scheduleRepaint();
}

void ProgressSheet::setCancellable(bool on)
{
    m_cancellable = on;
    scheduleRepaint();
}

void ProgressSheet::setVeil(bool on)
{
    m_veil = on;
    scheduleRepaint();
}

void ProgressSheet::setShowDelay(int ms)
{
    m_showDelay = std::max(0, ms);
}

void ProgressSheet::setDensity(Density density)
{
    m_density = density;
    syncGeometry();
    scheduleRepaint();
}

void ProgressSheet::setFile(const QString& path, bool showSuffix)
{
    const QFileInfo info(path);
    m_title = showSuffix ? info.fileName() : info.completeBaseName();
    QString subtitle = displayPath(path);
    if (info.exists() && info.isFile()) {
        const QString size = fileSizeText(info.size());
        if (!size.isEmpty())
            subtitle += QStringLiteral(" · ") + size;
    }
    m_subtitle = subtitle;
    scheduleRepaint();
}

// ---------------------------------------------------------------------------------
// Steps

void ProgressSheet::setSteps(const QList<ProgressSheetStep>& steps)
{
    m_steps = steps;
    if (m_steps.isEmpty())
        m_steps.append(ProgressSheetStep{});
    const int n = int(m_steps.size());
    m_stepFailures = QStringList(n, QString());
    m_stepStartTimes = QList<double>(n, -1.0);
    m_stepEndTimes = QList<double>(n, -1.0);
    m_currentStep = std::clamp(m_currentStep, 0, n - 1);
    if (m_begun)
        markStepTimes(m_currentStep);
    scheduleRepaint();
}

void ProgressSheet::startStep(int index, const QString& detail)
{
    if (m_steps.isEmpty())
        setSteps({});
    index = std::clamp(index, 0, int(m_steps.size()) - 1);
    if (m_begun)
        markStepTimes(index);
    m_currentStep = index;
    if (!detail.isNull())
        m_steps[index].detail = detail;
    m_stepProgress = -1.0;
    updateAnimation();
    scheduleRepaint();
}

void ProgressSheet::setStepDetail(const QString& detail)
{
    if (m_steps.isEmpty())
        setSteps({});
    if (m_currentStep >= 0 && m_currentStep < m_steps.size())
        m_steps[m_currentStep].detail = detail;
    scheduleRepaint();
}

void ProgressSheet::setStepProgress(double fraction)
{
    // NaN counts as indeterminate, like any value below zero.
    if (!(fraction >= 0.0))
        m_stepProgress = -1.0;
    else
        m_stepProgress = std::min(fraction, 1.0);
    scheduleRepaint();
}

void ProgressSheet::setStepInfo(int index, const QString& title, const QString& detail)
{
    if (index < 0 || index >= m_steps.size())
        return;
    if (!title.isNull())
        m_steps[index].title = title;
    if (!detail.isNull())
        m_steps[index].detail = detail;
    scheduleRepaint();
}

void ProgressSheet::replaceStepsFrom(int index, const QList<ProgressSheetStep>& steps)
{
    const int k = std::clamp(index, 0, int(m_steps.size()));
    m_steps = m_steps.mid(0, k);
    m_stepFailures = m_stepFailures.mid(0, k);
    m_stepStartTimes = m_stepStartTimes.mid(0, k);
    m_stepEndTimes = m_stepEndTimes.mid(0, k);
    for (const ProgressSheetStep& step : steps) {
        m_steps.append(step);
        m_stepFailures.append(QString());
        m_stepStartTimes.append(-1.0);
        m_stepEndTimes.append(-1.0);
    }
    if (m_steps.isEmpty()) {
        setSteps({});
        return;
    }
    m_currentStep = std::clamp(m_currentStep, 0, int(m_steps.size()) - 1);
    scheduleRepaint();
}

void ProgressSheet::failStep(int index, const QString& text)
{
    if (index < 0 || index >= m_steps.size())
        return;
    m_stepFailures[index] = text.isEmpty() ? tr("falló") : text;
    scheduleRepaint();
}

void ProgressSheet::markStepTimes(int n)
{
    const double t = elapsedSeconds();
    const int count = int(m_steps.size());
    for (int i = 0; i < std::min(n, count); ++i) {
        if (m_stepStartTimes[i] >= 0.0 && m_stepEndTimes[i] < 0.0)
            m_stepEndTimes[i] = t;
    }
    if (n >= 0 && n < count && m_stepStartTimes[n] < 0.0)
        m_stepStartTimes[n] = t;
}

double ProgressSheet::elapsedSeconds() const
{
    if (!m_sinceBegin.isValid())
        return 0.0;
    return double(m_sinceBegin.nsecsElapsed()) / 1e9;
}

QString ProgressSheet::currentDetail() const
{
    if (m_currentStep < 0 || m_currentStep >= m_steps.size())
        return {};
    return m_steps[m_currentStep].detail;
}

double ProgressSheet::overallProgress() const
{
    if (m_state == Succeeded)
        return 1.0;
    const int n = int(m_steps.size());
    double total = 0.0;
    for (const ProgressSheetStep& step : m_steps)
        total += std::max(step.weight, 0.0);
    if (n == 0 || !(total > 0.0))
        return 0.0;
    double done = 0.0;
    for (int i = 0; i < std::min(m_currentStep, n); ++i)
        done += std::max(m_steps[i].weight, 0.0);
    if (m_stepProgress > 0.0 && m_currentStep >= 0 && m_currentStep < n)
        done += std::max(m_steps[m_currentStep].weight, 0.0) * m_stepProgress;
    return std::clamp(done / total, 0.0, 1.0);
}

// ---------------------------------------------------------------------------------
// Geometry, repaint and animation

void ProgressSheet::syncGeometry()
{
    const QSizeF card = sheetSize();
    const double h = card.height();
    const QSizeF needed(card.width() + 48.0, h + 48.0);

    QRect target;
    if (m_host && m_host->isVisible()) {
        target = QRect(m_host->mapToGlobal(QPoint(0, 0)), m_host->size());
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QSize size(int(std::lround(needed.width())), int(std::lround(needed.height())));
        target = QRect(QPoint(0, 0), size);
        target.moveCenter(screen->availableGeometry().center());
    }
    const int needW = int(std::ceil(needed.width()));
    const int needH = int(std::ceil(needed.height()));
    if (needW > target.width() || needH > target.height()) {
        const QPoint centre = target.center();
        target.setSize(QSize(std::max(needW, target.width()), std::max(needH, target.height())));
        target.moveCenter(centre);
    }
    if (target != geometry()) {
        const QSize oldSize = size();
        setGeometry(target);
        m_backdrop = QImage();
        if (oldSize != target.size() && m_anchoredTop >= 0.0)
            m_anchoredTop = (double(height()) - h) / 2.0;
    }
}

void ProgressSheet::scheduleRepaint()
{
    if (isVisible()) {
        const QSize before = size();
        syncGeometry();
        if (size() != before)
            captureBackdrop();
        update();
    }
    updateAnimation();
}

void ProgressSheet::updateAnimation()
{
    const bool run =
        isVisible() && !m_rescueOffered && (m_state == Running || m_state == Cancelling);
    if (run && !m_animationTimer->isActive())
        m_animationTimer->start();
    else if (!run && m_animationTimer->isActive())
        m_animationTimer->stop();
}

QRect ProgressSheet::cardUpdateRect() const
{
    return sheetRect().toAlignedRect().adjusted(-2, -2, 2, 2);
}

void ProgressSheet::onAnimationTick()
{
    m_animationTime += 0.033;
    if (m_backdropClock.isValid() && m_backdropClock.elapsed() > m_backdropInterval && !m_closing) {
        captureBackdrop();
        update();
    } else {
        update(cardUpdateRect());
    }
}

// ---------------------------------------------------------------------------------
// Input

void ProgressSheet::engageInputShield()
{
    if (m_shieldEngaged || !qApp)
        return;
    qApp->installEventFilter(this);
    m_shieldEngaged = true;
}

void ProgressSheet::releaseInputShield()
{
    if (!m_shieldEngaged)
        return;
    if (qApp)
        qApp->removeEventFilter(this);
    m_shieldEngaged = false;
}

bool ProgressSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (m_shieldEngaged && watched != this) {
        const QEvent::Type type = event->type();
        if (isShieldedEvent(type))
            return true;
        if (type == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (type == QEvent::Close && event->spontaneous() && !watched->isWindowType()) {
            event->ignore();
            return true;
        }
    }
    if (m_host && watched == m_host->window() &&
        (event->type() == QEvent::Move || event->type() == QEvent::Resize) && isVisible()) {
        syncGeometry();
        if (m_backdrop.isNull())
            captureBackdrop();
        update();
    }
    return QDialog::eventFilter(watched, event);
}

void ProgressSheet::mouseMoveEvent(QMouseEvent* event)
{
    const QList<Button> buttons = buttonsFor(computeLayout(sheetRect()));
    int hovered = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i].rect.contains(event->position()))
            hovered = i;
    }
    if (hovered != m_hoveredButton) {
        m_hoveredButton = hovered;
        const bool overEnabled = hovered >= 0 && buttons[hovered].enabled;
        setCursor(overEnabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void ProgressSheet::leaveEvent(QEvent* event)
{
    if (m_hoveredButton != -1) {
        m_hoveredButton = -1;
        update();
    }
    QDialog::leaveEvent(event);
}

void ProgressSheet::mousePressEvent(QMouseEvent* event)
{
    const QList<Button> buttons = buttonsFor(computeLayout(sheetRect()));
    m_pressedButton = -1;
    for (int i = 0; i < buttons.size(); ++i) {
        if (buttons[i].enabled && buttons[i].rect.contains(event->position()))
            m_pressedButton = i;
    }
    event->accept();
}

void ProgressSheet::mouseReleaseEvent(QMouseEvent* event)
{
    const int pressed = m_pressedButton;
    m_pressedButton = -1;
    event->accept();
    if (pressed < 0)
        return;
    const QList<Button> buttons = buttonsFor(computeLayout(sheetRect()));
    if (pressed >= buttons.size() || !buttons[pressed].rect.contains(event->position()))
        return;
    triggerButton(buttons[pressed].action);
}

void ProgressSheet::triggerButton(ButtonAction action)
{
    switch (action) {
    case ToggleDetail:
        toggleDetail();
        break;
    case Close:
        closeSheet(true);
        break;
    case Cancel:
        requestCancel();
        break;
    }
}

void ProgressSheet::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    const int key = event->key();
    const bool closable = m_state == Failed || m_rescueOffered;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (closable)
            closeSheet(true);
    } else if (key == Qt::Key_Escape) {
        if (closable)
            closeSheet(true);
        else if (m_state == Running && m_cancellable)
            requestCancel();
    }
}

// ---------------------------------------------------------------------------------
// Life cycle

void ProgressSheet::leaveActiveList()
{
    activeSheets().removeAll(this);
}

void ProgressSheet::begin()
{
    if (m_begun)
        return;
    m_begun = true;
    if (m_steps.isEmpty())
        setSteps({});
    m_sinceBegin.start();
    markStepTimes(m_currentStep);
    activeSheets().append(this);
    if (m_showDelay == 0) {
        showNow(false);
    } else {
        engageInputShield();
        m_showTimer->start(m_showDelay);
    }
}

void ProgressSheet::onShowTimer()
{
    if (!m_closing || m_state == Failed)
        showNow(false);
}

void ProgressSheet::showNow(bool force)
{
    if (isVisible())
        return;
    if (!force && (!m_host || !m_host->window() || !m_host->window()->isVisible())) {
        m_showTimer->start(150);
        return;
    }
    syncGeometry();
    captureBackdrop();
    m_anchoredTop = (double(height()) - sheetSize().height()) / 2.0;
    releaseInputShield();
    m_sinceShown.start();
    show();
    raise();
    activateWindow();
    setFocus(Qt::ActiveWindowFocusReason);
    updateAnimation();
}

void ProgressSheet::requestCancel()
{
    if (!m_cancellable || m_state != Running)
        return;
    m_cancelRequested = true;
    m_state = Cancelling;
    m_hoveredButton = -1;
    scheduleRepaint();
    emit cancelClicked();
}

void ProgressSheet::finishSuccess()
{
    if (m_closing)
        return;
    m_heightAtFinish = computeLayout(sheetRect()).height;
    m_closing = true;
    releaseInputShield();
    markStepTimes(int(m_steps.size()));
    m_elapsedAtFinish = m_begun ? elapsedSeconds() : 0.0;
    m_state = Succeeded;
    m_currentStep = int(m_steps.size());
    m_showTimer->stop();
    leaveActiveList();
    if (isVisible()) {
        armRescueClose();
        update();
        updateAnimation();
        const qint64 shown = m_sinceShown.isValid() ? m_sinceShown.elapsed() : 0;
        const int wait = m_sinceShown.isValid() ? int(std::max<qint64>(0, 300 - shown)) : 300;
        QPointer<ProgressSheet> self(this);
        QTimer::singleShot(wait, this, [self]() {
            if (!self)
                return;
            auto* fade = new QVariantAnimation(self);
            self->m_fade = fade;
            fade->setStartValue(1.0);
            fade->setEndValue(0.0);
            fade->setDuration(220);
            connect(fade, &QVariantAnimation::valueChanged, self, [self](const QVariant& value) {
                if (self)
                    self->setWindowOpacity(value.toDouble());
            });
            connect(fade, &QVariantAnimation::finished, self, [self]() {
                if (self)
                    self->closeSheet(false);
            });
            fade->start();
        });
    } else {
        m_animationTimer->stop();
        deleteLater();
    }
}

void ProgressSheet::finishQuiet()
{
    if (m_closing)
        return;
    m_closing = true;
    releaseInputShield();
    m_showTimer->stop();
    leaveActiveList();
    if (isVisible()) {
        m_cancellable = false;
        armRescueClose();
        update();
        const qint64 shown = m_sinceShown.isValid() ? m_sinceShown.elapsed() : 300;
        if (shown >= 300) {
            closeSheet(false);
        } else {
            QPointer<ProgressSheet> self(this);
            QTimer::singleShot(int(300 - shown), this, [self]() {
                if (self)
                    self->closeSheet(false);
            });
        }
    } else {
        m_animationTimer->stop();
        deleteLater();
    }
}

void ProgressSheet::finishCancelled()
{
    if (m_closing)
        return;
    m_closing = true;
    releaseInputShield();
    m_showTimer->stop();
    leaveActiveList();
    closeSheet(false);
}

void ProgressSheet::finishError(const QString& title, const QString& message, const QString& detail)
{
    if (m_closing && (m_state == Succeeded || m_state == Failed))
        return;
    m_closing = true;
    releaseInputShield();
    bool anyFailed = false;
    for (const QString& failure : std::as_const(m_stepFailures))
        anyFailed = anyFailed || !failure.isEmpty();
    if (anyFailed) {
        markStepTimes(int(m_steps.size()));
        m_currentStep = int(m_steps.size());
    } else if (m_currentStep >= 0 && m_currentStep < m_steps.size()) {
        m_stepFailures[m_currentStep] = tr("falló");
    }
    m_state = Failed;
    m_errorTitle = title;
    m_errorMessage = message;
    m_errorDetail = detail.trimmed();
    m_detailExpanded = false;
    m_showTimer->stop();
    leaveActiveList();
    if (!m_begun) {
        m_begun = true;
        m_sinceBegin.start();
    }
    if (!isVisible())
        showNow(true);
    syncGeometry();
    update();
    m_animationTimer->stop();
    refreshBackdropAfterNextFrame();

    // The error card stays until the user dismisses it; the caller waits for that.
    QPointer<ProgressSheet> self(this);
    bool finishedFlag = false;
    const QMetaObject::Connection connection =
        connect(this, &QDialog::finished, this, [&finishedFlag]() { finishedFlag = true; });
    waitUntil([&]() { return finishedFlag || !self || !self->isVisible(); });
    if (self)
        disconnect(connection);
}

void ProgressSheet::toggleDetail()
{
    if (m_state != Failed || m_errorDetail.isEmpty())
        return;
    m_detailExpanded = !m_detailExpanded;
    m_hoveredButton = -1;
    scheduleRepaint();
}

void ProgressSheet::armRescueClose()
{
    if (m_rescueOffered || m_rescueTimer->isActive())
        return;
    m_rescueTimer->start(2500);
}

void ProgressSheet::onRescueTimer()
{
    if (!m_closing || m_state == Failed || !isVisible())
        return;
    m_rescueOffered = true;
    m_cancellable = false;
    m_hoveredButton = -1;
    if (m_fade)
        m_fade->stop();
    setWindowOpacity(1.0);
    raise();
    activateWindow();
    scheduleRepaint();
}

void ProgressSheet::closeSheet(bool byUser)
{
    Q_UNUSED(byUser);
    m_closing = true;
    releaseInputShield();
    m_showTimer->stop();
    m_animationTimer->stop();
    leaveActiveList();
    m_rescueTimer->stop();
    if (isVisible()) {
        QPointer<ProgressSheet> self(this);
        done(QDialog::Accepted);
        if (self && self->isVisible())
            self->hide();
        if (self)
            self->deleteLater();
    } else {
        deleteLater();
    }
}

void ProgressSheet::accept()
{
    if (m_state == Failed || m_closing)
        closeSheet(false);
}

void ProgressSheet::reject()
{
    if (m_state == Failed || m_rescueOffered)
        closeSheet(true);
    else
        requestCancel();
}

void ProgressSheet::closeEvent(QCloseEvent* event)
{
    if (!m_closing && m_state != Failed) {
        event->ignore();
        if (m_state == Running && m_cancellable)
            requestCancel();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace Corva
