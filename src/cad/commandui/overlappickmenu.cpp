#include "cad/commandui/overlappickmenu.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace Corva {

bool popupMenuAllowedNow()
{
    // Only macOS refuses popups while the application is in the background; elsewhere a popup
    // opened from a canvas event always belongs to the active window.
    if (QGuiApplication::platformName() == QLatin1String("cocoa"))
        return QGuiApplication::applicationState() == Qt::ApplicationActive;
    return true;
}

namespace Ui {

namespace OverlapPickDetail {

QPainterPath kindPath(int kind)
{
    QPainterPath path;
    const auto line = [&path](QPointF a, QPointF b) {
        path.moveTo(a);
        path.lineTo(b);
    };
    switch (kind) {
    case Line:
        line({3, 12.5}, {13, 3.5});
        break;
    case Polyline:
        path.moveTo(2, 12.5);
        path.lineTo(6, 5);
        path.lineTo(10, 10);
        path.lineTo(14, 3.5);
        break;
    case Polygon:
        path.moveTo(3, 4.5);
        path.lineTo(13, 3.5);
        path.lineTo(13.5, 12);
        path.lineTo(3, 12.5);
        path.closeSubpath();
        break;
    case Point:
        path.addEllipse(QRectF(5.4, 5.4, 5.2, 5.2));
        line({8, 1.8}, {8, 4.2});
        line({8, 11.8}, {8, 14.2});
        line({1.8, 8}, {4.2, 8});
        line({11.8, 8}, {14.2, 8});
        break;
    case Text:
        line({3.5, 3.5}, {12.5, 3.5});
        line({8, 3.5}, {8, 13});
        break;
    case Dimension:
        line({2.5, 4}, {2.5, 12});
        line({13.5, 4}, {13.5, 12});
        line({2.5, 8}, {13.5, 8});
        path.moveTo(5, 6.5);
        path.lineTo(2.5, 8);
        path.lineTo(5, 9.5);
        path.moveTo(11, 6.5);
        path.lineTo(13.5, 8);
        path.lineTo(11, 9.5);
        break;
    case SheetElement:
        path.addRoundedRect(QRectF(3, 3, 10, 10), 2, 2);
        break;
    case Viewport:
        path.addRect(QRectF(2.5, 3.5, 11, 9));
        path.addRect(QRectF(5, 6, 4, 3.5));
        break;
    default:
        break;
    }
    return path;
}

QColor iconColor(const QColor& itemColor)
{
    if (!itemColor.isValid())
        return kInk;
    const double luminance = 0.2126 * itemColor.redF() + 0.7152 * itemColor.greenF() + 0.0722 * itemColor.blueF();
    return luminance > 0.72 ? kInk : itemColor;
}

} // namespace OverlapPickDetail

namespace {

QFont menuFont(const QFont& base, int pixels, int weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

} // namespace

OverlapPickMenu::OverlapPickMenu(const QString& title, QWidget* parent)
    : QMenu(parent)
{
    setObjectName(QStringLiteral("overlapPickMenu"));
    setStyleSheet(QStringLiteral("QMenu#overlapPickMenu{background:transparent;border:0;padding:%1px;}"
                                 "QMenu#overlapPickMenu::item{background:transparent;border:0;margin:0;padding:0 4px;"
                                 "min-height:%2px;min-width:%3px;color:transparent;font-size:6px;}"
                                 "QMenu#overlapPickMenu::item:disabled{min-height:%4px;}"
                                 "QMenu#overlapPickMenu::icon{width:0;height:0;}")
                      .arg(5)
                      .arg(28)
                      .arg(244)
                      .arg(22));
    setAttribute(Qt::WA_TranslucentBackground);
    setProperty(kPopupSuppressNativeFrameProperty, true);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    headerAction = addAction(title);
    headerAction->setEnabled(false);
}

QAction* OverlapPickMenu::addItem(const OverlapPickItem& item)
{
    QAction* action = addAction(item.actionText.isEmpty() ? item.title : item.actionText);
    items.insert(action, item);
    itemActions.append(action);
    return action;
}

void OverlapPickMenu::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (event->modifiers() == Qt::NoModifier && key >= Qt::Key_1 && key <= Qt::Key_9) {
        const int n = key - Qt::Key_0;
        if (n <= itemActions.size()) {
            setActiveAction(itemActions.at(n - 1));
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QMenu::keyPressEvent(&enter);
            return;
        }
    }
    QMenu::keyPressEvent(event);
}

void OverlapPickMenu::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QLinearGradient gradient(0, 0, 0, h);
    gradient.setColorAt(0.0, QColor(255, 255, 255, 250));
    gradient.setColorAt(1.0, QColor(244, 249, 246, 246));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(23, 36, 27, 40), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 8, 8);
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.drawLine(QPointF(8, 1.5), QPointF(w - 8, 1.5));
    for (QAction* action : actions()) {
        const QRect rect = actionGeometry(action);
        if (rect.isEmpty())
            continue;
        if (action == headerAction)
            paintHeader(painter, rect);
        else if (items.contains(action))
            paintRow(painter, rect, action, items.value(action), action == activeAction());
    }
}

void OverlapPickMenu::paintHeader(QPainter& painter, const QRect& rect)
{
    const QRectF text(QPointF(rect.left() + 6, rect.top() + 1), QPointF(rect.right() - 7, rect.bottom()));
    painter.save();
    painter.setFont(menuFont(font(), 11, 600));
    painter.setPen(QColor(0x4E, 0x5B, 0x53));
    painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, headerAction->text());
    painter.setFont(menuFont(font(), 11, 400));
    painter.setPen(OverlapPickDetail::kMuted);
    painter.drawText(text, Qt::AlignRight | Qt::AlignVCenter, QString::number(itemActions.size()));
    painter.restore();
}

void OverlapPickMenu::paintRow(QPainter& painter, const QRect& rect, QAction* action, const OverlapPickItem& item,
                               bool active)
{
    using namespace OverlapPickDetail;
    const QRectF box(rect.left(), rect.top() + 1, rect.width(), rect.height() - 2);
    const double cy = box.center().y();
    painter.save();
    if (active) {
        painter.setPen(QPen(QColor(23, 36, 27, 24), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(box, 7, 7);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(37, 163, 80, 28));
        painter.drawRoundedRect(box, 7, 7);
    }
    const QRectF tile(box.left() + 4, cy - 10, 20, 20);
    if (active) {
        QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
        gradient.setColorAt(0.0, kGreenLight);
        gradient.setColorAt(1.0, kGreen);
        painter.setPen(Qt::NoPen);
        painter.setBrush(gradient);
    } else {
        painter.setPen(QPen(QColor(23, 36, 27, 30), 0.8));
        painter.setBrush(Qt::white);
    }
    painter.drawRoundedRect(tile, 6, 6);
    painter.save();
    painter.translate(tile.center());
    painter.scale(0.8, 0.8);
    painter.translate(-8, -8);
    painter.setPen(QPen(active ? QColor(Qt::white) : iconColor(item.color), 1.8, Qt::SolidLine, Qt::RoundCap,
                        Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(kindPath(item.kind));
    painter.restore();

    const int position = int(itemActions.indexOf(action));
    const bool numbered = position >= 0 && position < 9;
    double right = box.left() + box.width();
    if (numbered) {
        const QRectF badge(box.left() + box.width() - 21, cy - 8, 16, 16);
        painter.setPen(QPen(QColor(23, 36, 27, 44), 0.8));
        painter.setBrush(QColor(255, 255, 255, 235));
        painter.drawRoundedRect(badge, 4.5, 4.5);
        painter.setFont(menuFont(font(), 9, 600));
        painter.setPen(QColor(0x4E, 0x5B, 0x53));
        painter.drawText(badge, Qt::AlignCenter, QString::number(position + 1));
        right = badge.left();
    }
    right -= 6;
    const double left = tile.left() + 20 + 8;
    const QString layerText = item.layer.isEmpty() ? QCoreApplication::translate("QObject", "Sin capa") : item.layer;
    const bool dot = item.color.isValid() && !item.layer.isEmpty();
    const QFont titleFont = menuFont(font(), 12, 600);
    const QFont layerFont = menuFont(font(), 11, 400);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF layerMetrics(layerFont);
    const double available = std::max(right - left, 0.0);
    double titleWidth =
        std::max(0.65 * available, available - (layerMetrics.horizontalAdvance(layerText) + (dot ? 21 : 8)));
    titleWidth = std::min(titleWidth, titleMetrics.horizontalAdvance(item.title));
    painter.setFont(titleFont);
    painter.setPen(kInk);
    painter.drawText(QRectF(left, box.top(), titleWidth + 1, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     titleMetrics.elidedText(item.title, Qt::ElideMiddle, int(titleWidth)));
    double x = left + titleWidth + 8;
    if (dot && x + 13 < right) {
        painter.setPen(QPen(QColor(0, 0, 0, 55), 0.6));
        painter.setBrush(item.color);
        painter.drawRoundedRect(QRectF(x, cy - 3.5, 7, 7), 2, 2);
        x += 12;
    }
    if (x < right - 12) {
        painter.setFont(layerFont);
        painter.setPen(kMuted);
        painter.drawText(QRectF(x, box.top(), right - x, box.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         layerMetrics.elidedText(layerText, Qt::ElideRight, int(right - x)));
    }
    painter.restore();
}

void appendMissingCandidatesSortedReference(QList<int>& list, const QSet<int>& set)
{
    for (const int v : set) {
        if (v >= 0 && !list.contains(v))
            list.append(v);
    }
    std::sort(list.begin(), list.end());
}

void appendMissingCandidatesSorted(QList<int>& list, const QSet<int>& set)
{
    if (qEnvironmentVariableIsSet("CORVANTIS_DISABLE_FAST_MOVE_CANDIDATES")) {
        appendMissingCandidatesSortedReference(list, set);
        return;
    }
    std::sort(list.begin(), list.end());
    QList<int> missing;
    for (const int v : set) {
        if (v < 0)
            continue;
        const auto it = std::lower_bound(list.cbegin(), list.cend(), v);
        if (it == list.cend() || *it != v)
            missing.append(v);
    }
    if (missing.isEmpty())
        return;
    std::sort(missing.begin(), missing.end());
    missing.erase(std::unique(missing.begin(), missing.end()), missing.end());
    const qsizetype middle = list.size();
    list.append(missing);
    std::inplace_merge(list.begin(), list.begin() + middle, list.end());
}

} // namespace Ui

OverlapPickBadge::OverlapPickBadge(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("overlapPickBadge"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(textWidth() + 32, 25);
    hide();
    if (parent)
        parent->installEventFilter(this);
}

QString OverlapPickBadge::text() const
{
    return count > 1 ? QString::number(count) : QStringLiteral("2+");
}

int OverlapPickBadge::textWidth() const
{
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::Bold);
    return int(std::ceil(QFontMetricsF(f).horizontalAdvance(text())));
}

bool OverlapPickBadge::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Leave:
        case QEvent::Resize:
        case QEvent::Hide:
        case QEvent::Wheel:
            hide();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void OverlapPickBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill(2, 2, width() - 4, height() - 5);
    const double radius = pill.height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(16, 38, 24, 34));
    painter.drawRoundedRect(pill.translated(0, 1.6), radius, radius);
    painter.setBrush(QColor(16, 38, 24, 18));
    painter.drawRoundedRect(QRectF(pill.x() - 1, pill.y(), pill.width() + 2, pill.height() + 2.6), radius + 1, radius + 1);
    QLinearGradient gradient(pill.topLeft(), pill.bottomLeft());
    gradient.setColorAt(0.0, QColor(255, 255, 255, 245));
    gradient.setColorAt(1.0, QColor(240, 247, 242, 232));
    painter.setBrush(gradient);
    painter.setPen(QPen(QColor(23, 36, 27, 58), 0.8, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRoundedRect(pill, radius, radius);
    const double cy = pill.center().y();
    painter.setPen(QPen(QColor(0x1D, 0x2A, 0x21), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(QPointF(pill.x() + 7, cy + 3), QPointF(pill.x() + 16, cy - 3));
    painter.setPen(QPen(QColor(0x25, 0xA3, 0x50), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::BevelJoin));
    painter.drawLine(QPointF(pill.x() + 7, cy + 5), QPointF(pill.x() + 16, cy - 1));
    QFont f = font();
    f.setPixelSize(11);
    f.setWeight(QFont::Bold);
    painter.setFont(f);
    painter.setPen(QColor(0x18, 0x74, 0x35));
    painter.drawText(QRectF(pill.x() + 21, pill.y(), textWidth() + 1, pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     text());
}

} // namespace Corva
