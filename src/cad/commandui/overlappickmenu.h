#pragma once

// Choosing among entities that overlap under the cursor: a compact popup list whose rows are
// painted in code (kind icon, name, colour dot, layer, number key), the pill beside the cursor
// that counts the overlapping entities, the guard that tells whether a popup may open now, and
// the sorted merge with which canvas painters add selected entities to their candidates.

#include <QColor>
#include <QHash>
#include <QList>
#include <QMenu>
#include <QPainterPath>
#include <QSet>
#include <QString>
#include <QWidget>

namespace Corva {

// Set to true on every custom-painted popup of the program.
inline constexpr const char* kPopupSuppressNativeFrameProperty = "cvPopupSuppressNativeFrame";

// Whether a popup may open now (never while the application is in the background on macOS).
bool popupMenuAllowedNow();

namespace Ui {

enum OverlapPickKind {
    Line = 0,
    Polyline = 1,
    Polygon = 2,
    Point = 3,
    Text = 4,
    Dimension = 5,
    SheetElement = 6,
    Viewport = 7,
};

struct OverlapPickItem
{
    QString title;
    QString layer;
    QString category;
    QColor color;
    int kind = Line;
    QString actionText;
};

namespace OverlapPickDetail {

inline const QColor kMuted{0x8A, 0x95, 0x8E};
inline const QColor kGreenLight{0x2F, 0xA4, 0x58};
inline const QColor kGreen{0x1F, 0x8A, 0x43};
inline const QColor kInk{0x17, 0x24, 0x1B};

// The row icon in a 16-unit box; empty for an unknown kind.
QPainterPath kindPath(int kind);
// The icon colour of an inactive row: the item's colour, or ink for none or a very light one.
QColor iconColor(const QColor& itemColor);

} // namespace OverlapPickDetail

class OverlapPickMenu : public QMenu
{
    Q_OBJECT

public:
    OverlapPickMenu(const QString& title, QWidget* parent);

    QAction* headerAction = nullptr;
    QList<QAction*> itemActions;
    QHash<QAction*, OverlapPickItem> items;

    // Adds one row as the callers do: the action, its record and its place in the number order.
    QAction* addItem(const OverlapPickItem& item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintHeader(QPainter& painter, const QRect& rect);
    void paintRow(QPainter& painter, const QRect& rect, QAction* action, const OverlapPickItem& item, bool active);
};

// The sorted union of `list` and the non-negative values of `set`; what `list` held stays.
void appendMissingCandidatesSorted(QList<int>& list, const QSet<int>& set);
void appendMissingCandidatesSortedReference(QList<int>& list, const QSet<int>& set);

} // namespace Ui

class OverlapPickBadge : public QWidget
{
public:
    explicit OverlapPickBadge(QWidget* parent);

    int count = 0;
    int textWidth() const;
    QString text() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace Corva
