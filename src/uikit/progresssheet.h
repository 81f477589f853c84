#pragma once

#include "uikit/progresssheetstep.h"

#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>

class QTimer;
class QVariantAnimation;

namespace Corva {

// The application's modal progress interface: a frameless, translucent dialog laid
// exactly over a host widget, showing a glass card with an icon, texts, a segmented
// progress bar of weighted steps and the finish states (success, quiet close,
// cancellation, error). Work runs elsewhere; the GUI thread waits in waitUntil().
// Created on the heap; deletes itself after closing.
class ProgressSheet : public QDialog
{
    Q_OBJECT

public:
    enum Density { Regular = 0, Compact = 1 };
    enum Icon {
        ProjectFile = 0,
        Pdf = 1,
        Cad = 2,
        Raster = 3,
        Document = 4,
        Download = 5,
        Search = 6
    };
    enum SheetState { Running = 0, Cancelling = 1, Succeeded = 2, Failed = 3 };
    enum ButtonAction { Cancel = 1, Close = 2, ToggleDetail = 3 };

    // Geometry of one card, computed afresh for every paint and mouse event.
    struct Layout
    {
        QRectF cardRect;
        QRectF iconRect;
        QRectF captionRect;
        QRectF headlineRect;
        QRectF subtitleRect;
        QRectF percentRect;
        QRectF barRect;
        QRectF timeRect;
        QRectF currentStepRect;
        QList<QRectF> stepRows;
        // Step index per row; -1 summarises hidden earlier steps, -2 hidden later ones.
        QList<int> stepRowIndexes;
        QRectF resultRect;
        QRectF messageRect;
        QRectF detailRect;
        QRectF footerRect;
        double height = 0.0;
    };

    struct Button
    {
        QRectF rect;
        QString text;
        bool primary = false;
        bool enabled = true;
        ButtonAction action = Close;
    };

    ProgressSheet(QWidget* host, Density density);
    ~ProgressSheet() override;

    static QWidget* hostFor(QWidget* w);
    static ProgressSheet* active();
    static void waitUntil(const std::function<bool()>& done);
    static QString fileSizeText(qint64 bytes);
    static QString displayPath(const QString& path);

    void setIcon(Icon icon);
    void setAction(const QString& text);
    void setDoneAction(const QString& text);
    void setDoneSummary(const QString& text);
    void setTitle(const QString& text);
    void setSubtitle(const QString& text);
    void setCancellable(bool on);
    void setVeil(bool on);
    void setShowDelay(int ms);
    void setDensity(Density density);
    void setFile(const QString& path, bool showSuffix);

    void setSteps(const QList<ProgressSheetStep>& steps);
    void startStep(int index, const QString& detail);
    void setStepDetail(const QString& detail);
    void setStepProgress(double fraction);
    void setStepInfo(int index, const QString& title, const QString& detail);
    void replaceStepsFrom(int index, const QList<ProgressSheetStep>& steps);
    void failStep(int index, const QString& text);
    void markStepTimes(int n);

    double elapsedSeconds() const;
    QString currentDetail() const;
    double overallProgress() const;

    void begin();
    void showNow(bool force);
    void finishSuccess();
    void finishQuiet();
    void finishCancelled();
    void finishError(const QString& title, const QString& message, const QString& detail);
    void requestCancel();
    void closeSheet(bool byUser);
    void toggleDetail();
    void armRescueClose();
    void engageInputShield();
    void releaseInputShield();
    void syncGeometry();
    void scheduleRepaint();
    void updateAnimation();

    // Read access for the work that owns the sheet and for tests.
    Density density() const { return m_density; }
    Icon icon() const { return m_icon; }
    SheetState state() const { return m_state; }
    QString action() const { return m_action; }
    QString doneAction() const { return m_doneAction; }
    QString doneSummary() const { return m_doneSummary; }
    QString title() const { return m_title; }
    QString subtitle() const { return m_subtitle; }
    const QList<ProgressSheetStep>& steps() const { return m_steps; }
    const QStringList& stepFailures() const { return m_stepFailures; }
    const QList<double>& stepStartTimes() const { return m_stepStartTimes; }
    const QList<double>& stepEndTimes() const { return m_stepEndTimes; }
    int currentStep() const { return m_currentStep; }
    double stepProgress() const { return m_stepProgress; }
    bool isCancellable() const { return m_cancellable; }
    bool veil() const { return m_veil; }
    bool cancelRequested() const { return m_cancelRequested; }
    bool isClosing() const { return m_closing; }
    bool isBegun() const { return m_begun; }
    bool inputShieldEngaged() const { return m_shieldEngaged; }
    bool rescueOffered() const { return m_rescueOffered; }
    bool detailExpanded() const { return m_detailExpanded; }
    int showDelay() const { return m_showDelay; }
    QString errorTitle() const { return m_errorTitle; }
    QString errorMessage() const { return m_errorMessage; }
    QString errorDetail() const { return m_errorDetail; }
    QWidget* host() const { return m_host.data(); }

    // Layout and backdrop.
    QSizeF sheetSize() const;
    QRectF sheetRect() const;
    Layout computeLayout(const QRectF& card) const;
    QList<Button> buttonsFor(const Layout& layout) const;
    void captureBackdrop();
    void refreshBackdrop();
    void refreshBackdropAfterNextFrame();
    const QImage& backdrop() const { return m_backdrop; }
    double backdropLuma() const { return m_backdropLuma; }
    int backdropInterval() const { return m_backdropInterval; }

    // Painting.
    void paintSheet(QPainter& painter, const QRectF& card, bool useBackdrop);
    QImage renderSheet(double ratio);
    QImage renderSheetOver(const QImage& background, double ratio);

    // Exposed for the glyph painting of the card.
    static QString formatClock(double seconds);

signals:
    void cancelClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void accept() override;
    void reject() override;

private:
    void onShowTimer();
    void onAnimationTick();
    void onRescueTimer();
    void leaveActiveList();
    void triggerButton(ButtonAction action);
    QRect cardUpdateRect() const;

    QPointer<QWidget> m_host;
    Density m_density;
    Icon m_icon = Document;
    QString m_action;
    QString m_doneAction;
    QString m_doneSummary;
    QString m_title;
    QString m_subtitle;
    QList<ProgressSheetStep> m_steps;
    QStringList m_stepFailures;
    QList<double> m_stepStartTimes;
    QList<double> m_stepEndTimes;
    double m_elapsedAtFinish = 0.0;
    double m_heightAtFinish = 0.0;
    double m_anchoredTop = -1.0;
    bool m_shieldEngaged = false;
    int m_currentStep = 0;
    double m_stepProgress = -1.0;
    bool m_cancellable = true;
    bool m_veil = true;
    bool m_cancelRequested = false;
    bool m_closing = false;
    bool m_begun = false;
    SheetState m_state = Running;
    QString m_errorTitle;
    QString m_errorMessage;
    QString m_errorDetail;
    bool m_detailExpanded = false;
    int m_showDelay = 350;
    QElapsedTimer m_sinceBegin;
    QElapsedTimer m_sinceShown;
    QTimer* m_showTimer = nullptr;
    QTimer* m_animationTimer = nullptr;
    QTimer* m_rescueTimer = nullptr;
    bool m_rescueOffered = false;
    double m_animationTime = 0.0;
    QImage m_backdrop;
    QElapsedTimer m_backdropClock;
    int m_backdropInterval = 1200;
    double m_backdropLuma = 1.0;
    double m_backdropScale = 1.0;
    QImage m_shadowCache;
    QSize m_shadowCacheKey{-1, -1};
    int m_shadowMargin = 0;
    int m_hoveredButton = -1;
    int m_pressedButton = -1;
    QVariantAnimation* m_fade = nullptr;
    QSize m_lastWindowSize;
};

} // namespace Corva
