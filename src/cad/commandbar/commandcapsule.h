#pragma once

// The command bar of the model canvas: a light glass capsule near the bottom of the canvas that
// wraps the command text field and tells the user what to type next (icon of the command being
// typed, Enter and Esc key caps, step chips following the command's syntax, a hint line). Above
// it a toast layer shows the last results and an assistant's proposal. The owner (the main
// window) hands over the text field, feeds completions, history and proposals, and gives the
// keys their meaning.

#include "cad/command/commandhistoryentry.h"

#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QRect>
#include <QStringList>
#include <QWidget>

#include <functional>

class QTimer;

namespace Corva {

class CommandCapsule;

// The transparent band above the capsule that paints the toasts; it reads everything from its
// capsule each time it paints.
class CommandToastLayer : public QWidget
{
    Q_OBJECT

public:
    CommandToastLayer(CommandCapsule* capsule, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPointer<CommandCapsule> m_capsule;
};

class CommandCapsule : public QWidget
{
    Q_OBJECT

public:
    struct Layout
    {
        QRect main;
        QRect steps;  // empty when the step row is not shown
        QRect hint;   // empty when the hint row is not shown
        int height = 46;
    };

    explicit CommandCapsule(QWidget* host);
    ~CommandCapsule() override;

    std::function<QImage(const QRect&)> backdropGrabber;
    std::function<QRect()> contentRectProvider;
    // Milliseconds since the epoch; the wall clock unless replaced.
    std::function<qint64()> nowProvider;

    void setInput(QLineEdit* input);
    QLineEdit* input() const { return m_input.data(); }
    void setHint(const QString& hint);
    void setCompletion(const QString& completion, const QString& description, const QStringList& alternatives);
    void setProposal(const QString& command, const QString& detail);
    void clearProposal();
    void setHistory(const QList<CommandHistoryEntry>& history);
    void flashHistory();

    QList<CommandHistoryEntry> activeToasts() const;
    int visibleToastCount() const;
    QString ghostText() const;
    bool stepsVisible() const;
    int stepCount() const;
    QString hintText() const;
    Layout computeLayout(int width) const;
    void reposition();
    void captureBackdrop();
    void relayout();
    CommandToastLayer* toastLayer() const { return m_toastLayer.data(); }
    QWidget* shadowWidget() const { return m_shadow.data(); }

    QString proposal() const { return m_proposal; }
    QString proposalDetail() const { return m_proposalDetail; }
    const QImage& backdrop() const { return m_backdrop; }
    QRect backdropRect() const { return m_backdropRect; }
    bool darkBackdrop() const { return m_darkBackdrop; }
    qint64 flashDeadline() const { return m_flashDeadline; }

    QImage renderToImage(double scale);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    qint64 now() const;
    bool hintRowWanted() const;
    void endFlash();
    void runRecapture();

    QPointer<QWidget> m_host;
    QPointer<QLineEdit> m_input;
    QPointer<CommandToastLayer> m_toastLayer;
    QPointer<QWidget> m_shadow;
    QList<CommandHistoryEntry> m_history;
    QString m_hint;
    QString m_completion;
    QString m_completionDescription;
    QStringList m_alternatives;
    QString m_proposal;
    QString m_proposalDetail;
    qint64 m_flashDeadline = 0;
    QTimer* m_flashTimer = nullptr;
    QImage m_backdrop;
    QRect m_backdropRect;
    qint64 m_lastCapture = 0;
    bool m_recapturePending = false;
    bool m_darkBackdrop = false;

    friend class CommandToastLayer;
};

} // namespace Corva
