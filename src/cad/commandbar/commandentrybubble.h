#pragma once

// The floating panel shown while a command is typed on a canvas: up to six ranked suggestions,
// the typed text with a blinking caret and a greyed completion, and a footer with its keys. It
// looks like frosted glass (a blurred, saturated copy of the canvas under it) over a soft shadow
// drawn by a companion widget. It never takes focus: the owner keeps the real text field, feeds
// the bubble, forwards arrow keys and runs the selected command.

#include "cad/command/commandentry.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>

class QTimer;

namespace Corva {

class CommandEntryShadow : public QWidget
{
    Q_OBJECT

public:
    explicit CommandEntryShadow(QWidget* host);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage m_image;
    QSize m_size{-1, -1};
    double m_ratio = 0.0;
};

class CommandEntryBubble : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWidth = 236;
    static constexpr int kRowHeight = 21;
    static constexpr int kMaxRows = 6;

    struct Layout
    {
        QRect input;
        QRect divider;
        QRect rows;
        QRect footer;
        int height = 0;
    };

    explicit CommandEntryBubble(QWidget* host);
    ~CommandEntryBubble() override;

    std::function<void(const QString&)> onActivate;
    std::function<QImage(const QRect&)> backdropGrabber;
    std::function<QRect()> contentRectProvider;

    void setCatalog(QList<CommandSuggestion> catalog);
    void setTyped(const QString& typed);
    void showAtCursor(const QString& typed);
    // The same with the cursor already mapped into the host.
    void showAtHostPoint(const QString& typed, const QPoint& cursorInHost);
    void showAboveBar(const QString& typed, const QRect& barInHost);
    void dismiss();

    QString selectedCommand() const;
    QString ghostText() const;
    void moveSelectionVisually(int delta);
    void selectRow(int row);
    int visibleRowCount() const;
    int selectedRow() const { return m_selectedRow; }
    QRect rowRect(int row) const;
    int rowAt(const QPoint& point) const;
    QRect contentRect() const;
    Layout computeLayout() const;
    void place(const QRect& rect);
    void restartCaret();
    void captureBackdrop();
    QWidget* shadowWidget() const;

    bool aboveBarMode() const { return m_aboveBar; }
    bool flippedHorizontally() const { return m_flippedH; }
    bool flippedVertically() const { return m_flippedV; }
    bool caretVisible() const { return m_caretVisible; }
    const QImage& backdrop() const { return m_backdrop; }
    QRect backdropRect() const { return m_backdropRect; }
    const QList<int>& matches() const { return m_matches; }

    QImage renderToImage(double scale) const;
    void paintBubble(QPainter& painter) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void paintRows(QPainter& painter, const QRect& rows) const;
    void paintFooter(QPainter& painter, const QRect& footer) const;
    void paintInput(QPainter& painter, const QRect& input) const;
    void clampSelection();
    int currentHeight() const;
    bool rowsRunUpwards() const;

    QPointer<QWidget> m_host;
    QPointer<CommandEntryShadow> m_shadow;
    QTimer* m_caretTimer = nullptr;
    QList<CommandSuggestion> m_catalog;
    QList<int> m_matches;
    QString m_typed;
    bool m_aboveBar = false;
    int m_selectedRow = 0;
    bool m_flippedH = false;
    bool m_flippedV = false;
    bool m_caretVisible = true;
    int m_pressedRow = -1;
    QImage m_backdrop;
    QRect m_backdropRect;
};

} // namespace Corva
