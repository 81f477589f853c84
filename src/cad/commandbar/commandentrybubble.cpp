#include "cad/commandbar/commandentrybubble.h"

#include "cad/commandbar/commandbarstyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using CommandBarStyle::monoFont;
using CommandBarStyle::uiFont;

QString bubbleText(const char* text)
{
    return QCoreApplication::translate("CommandEntryBubble", text);
}

const QColor kAccent(102, 196, 107);

QColor glassText(int alpha)
{
    return QColor(233, 239, 233, alpha);
}

double baselineIn(const QRectF& rect, const QFont& font)
{
    const QFontMetricsF metrics(font);
    return rect.center().y() + (metrics.ascent() - metrics.descent()) / 2.0;
}

// Draws `text` at (x, baseline) and returns the x after it.
double drawRun(QPainter& painter, double x, double baseline, const QFont& font, const QColor& colour,
               const QString& text)
{
    painter.setFont(font);
    painter.setPen(colour);
    painter.drawText(QPointF(x, baseline), text);
    return x + QFontMetricsF(font).horizontalAdvance(text);
}

QPainterPath topHighlight(const QPainterPath& shape)
{
    return shape.subtracted(shape.translated(0.0, 0.5));
}


} // namespace

CommandEntryShadow::CommandEntryShadow(QWidget* host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("commandEntryShadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
}

void CommandEntryShadow::paintEvent(QPaintEvent*)
{
    const double d = devicePixelRatioF();
    const auto same = [](double a, double b) { return std::abs(a - b) * 1e12 <= std::min(std::abs(a), std::abs(b)); };
    if (m_image.isNull() || m_size != size() || !same(d, m_ratio)) {
        QImage image(std::max(1, int(std::lround(width() * d))), std::max(1, int(std::lround(height() * d))),
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(d);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 153));
            p.drawRoundedRect(QRectF(56, 68, width() - 112, height() - 112), 10, 10);
        }
        m_image = Ui::SidebarFloat::boxBlurReduced(image, CommandBarStyle::blurReduction(d, 4.0), 3);
        m_size = size();
        m_ratio = d;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(rect()), m_image);
}

CommandEntryBubble::CommandEntryBubble(QWidget* host)
    : QWidget(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("commandEntryBubble"));
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::ArrowCursor);
    m_caretTimer = new QTimer(this);
    m_caretTimer->setInterval(530);
    connect(m_caretTimer, &QTimer::timeout, this, [this] {
        m_caretVisible = !m_caretVisible;
        update(computeLayout().input);
    });
    if (host) {
        m_shadow = new CommandEntryShadow(host);
        m_shadow->hide();
    }
    hide();
}

CommandEntryBubble::~CommandEntryBubble()
{
    delete m_shadow.data();
}

void CommandEntryBubble::clampSelection()
{
    const int n = visibleRowCount();
    m_selectedRow = n == 0 ? 0 : std::clamp(m_selectedRow, 0, n - 1);
}

void CommandEntryBubble::setCatalog(QList<CommandSuggestion> catalog)
{
    m_catalog = std::move(catalog);
    m_matches = CommandEntry::rankedMatches(m_catalog, m_typed);
    clampSelection();
    if (!isHidden())
        update();
}

void CommandEntryBubble::setTyped(const QString& typed)
{
    const bool changed = typed != m_typed;
    m_typed = typed;
    m_matches = CommandEntry::rankedMatches(m_catalog, m_typed);
    if (changed)
        m_selectedRow = 0;
    else
        clampSelection();
}

int CommandEntryBubble::visibleRowCount() const
{
    return std::min(int(m_matches.size()), kMaxRows);
}

int CommandEntryBubble::currentHeight() const
{
    return computeLayout().height;
}

bool CommandEntryBubble::rowsRunUpwards() const
{
    return m_aboveBar || m_flippedV;
}

CommandEntryBubble::Layout CommandEntryBubble::computeLayout() const
{
    const int n = visibleRowCount();
    const int rowArea = n == 0 ? 22 : 6 + kRowHeight * n;
    const int inputArea = m_aboveBar ? 0 : 31;
    Layout layout;
    layout.height = rowArea + inputArea + 19;
    if (!rowsRunUpwards()) {
        layout.input = QRect(0, 0, kWidth, 30);
        layout.divider = QRect(0, 30, kWidth, 1);
        layout.rows = QRect(0, 31, kWidth, rowArea);
        layout.footer = QRect(0, layout.height - 19, kWidth, 19);
    } else {
        layout.footer = QRect(0, 0, kWidth, 19);
        layout.rows = QRect(0, 19, kWidth, rowArea);
        const int dividerHeight = m_aboveBar ? 0 : 1;
        layout.divider = QRect(0, 19 + rowArea, kWidth, dividerHeight);
        layout.input = QRect(0, 19 + rowArea + dividerHeight, kWidth, m_aboveBar ? 0 : 30);
    }
    return layout;
}

QRect CommandEntryBubble::rowRect(int row) const
{
    const int n = visibleRowCount();
    if (row < 0 || row >= n)
        return QRect();
    const int top = rowsRunUpwards() ? 22 + kRowHeight * (n - 1 - row) : 34 + kRowHeight * row;
    return QRect(0, top, kWidth, kRowHeight);
}

int CommandEntryBubble::rowAt(const QPoint& point) const
{
    for (int i = 0; i < visibleRowCount(); ++i) {
        const QRect r = rowRect(i);
        if (point.x() >= r.left() && point.x() <= r.left() + r.width() && point.y() >= r.top()
            && point.y() <= r.top() + r.height())
            return i;
    }
    return -1;
}

QRect CommandEntryBubble::contentRect() const
{
    if (!m_host)
        return QRect();
    if (contentRectProvider) {
        const QRect r = contentRectProvider();
        if (r.right() >= r.left() && r.bottom() >= r.top())
            return r;
    }
    return QRect(0, 0, m_host->width(), m_host->height());
}

void CommandEntryBubble::showAtCursor(const QString& typed)
{
    if (!m_host)
        return;
    showAtHostPoint(typed, m_host->mapFromGlobal(QCursor::pos()));
}

void CommandEntryBubble::showAtHostPoint(const QString& typed, const QPoint& cursorInHost)
{
    if (!m_host)
        return;
    if (typed.isEmpty()) {
        dismiss();
        return;
    }
    m_aboveBar = false;
    setTyped(typed);
    const QRect a = contentRect();
    const int cx = std::clamp(cursorInHost.x(), a.left(), std::max(a.left(), a.right()));
    const int cy = std::clamp(cursorInHost.y(), a.top(), std::max(a.top(), a.bottom()));
    // The flips use the tallest bubble so that it does not jump as rows come and go.
    m_flippedH = cx + 252 > a.right() - 7;
    m_flippedV = cy + 198 > a.bottom() - 7;
    int x = m_flippedH ? cx - 252 : cx + 16;
    x = std::clamp(x, a.left() + 8, std::max(a.left() + 8, a.right() - 243));
    const int h = currentHeight();
    int y = m_flippedV ? cy - h - 16 : cy + 16;
    y = std::clamp(y, a.top() + 8, std::max(a.top() + 8, a.bottom() - 7 - h));
    place(QRect(x, y, kWidth, h));
    m_caretVisible = true;
    m_caretTimer->start();
}

void CommandEntryBubble::showAboveBar(const QString& typed, const QRect& barInHost)
{
    if (!m_host)
        return;
    if (typed.isEmpty()) {
        dismiss();
        return;
    }
    m_aboveBar = true;
    m_flippedH = false;
    m_flippedV = false;
    setTyped(typed);
    const QRect a = contentRect();
    const int h = currentHeight();
    const int x = std::clamp(barInHost.left(), a.left() + 8, std::max(a.left() + 8, a.right() - 243));
    int y = barInHost.top() > a.top() && barInHost.top() <= a.bottom() ? barInHost.top() - 6 - h : a.bottom() - 5 - h;
    y = std::max(y, a.top() + 8);
    place(QRect(x, y, kWidth, h));
    m_caretTimer->stop();
    m_caretVisible = false;
}

void CommandEntryBubble::dismiss()
{
    m_caretTimer->stop();
    if (m_shadow)
        m_shadow->hide();
    hide();
    m_typed.clear();
    m_matches.clear();
    m_selectedRow = 0;
    m_pressedRow = -1;
    m_flippedH = false;
    m_flippedV = false;
    m_backdrop = QImage();
    m_backdropRect = QRect();
}

QString CommandEntryBubble::selectedCommand() const
{
    if (m_selectedRow < 0 || m_selectedRow >= m_matches.size())
        return QString();
    const int index = m_matches.at(m_selectedRow);
    return index >= 0 && index < m_catalog.size() ? m_catalog.at(index).command : QString();
}

QString CommandEntryBubble::ghostText() const
{
    return CommandEntry::ghostCompletion(m_typed, selectedCommand());
}

void CommandEntryBubble::moveSelectionVisually(int delta)
{
    const int n = visibleRowCount();
    if (delta == 0 || n == 0)
        return;
    const int step = rowsRunUpwards() ? -delta : delta;
    m_selectedRow = ((m_selectedRow + step) % n + n) % n;
    restartCaret();
    update();
}

void CommandEntryBubble::selectRow(int row)
{
    if (row < 0 || row >= visibleRowCount() || row == m_selectedRow)
        return;
    m_selectedRow = row;
    update();
}

void CommandEntryBubble::place(const QRect& rect)
{
    if (isHidden() || m_backdrop.isNull()) {
        setGeometry(rect);
        captureBackdrop();
    } else {
        const QRect shown = rect.intersected(contentRect());
        setGeometry(rect);
        if (!m_backdropRect.contains(shown))
            captureBackdrop();
    }
    if (m_shadow) {
        m_shadow->setGeometry(rect.adjusted(-46, -46, 46, 46));
        m_shadow->show();
        m_shadow->raise();
    }
    show();
    raise();
    update();
}

void CommandEntryBubble::restartCaret()
{
    m_caretVisible = true;
    if (m_aboveBar)
        m_caretTimer->stop();
    else
        m_caretTimer->start();
}

void CommandEntryBubble::captureBackdrop()
{
    m_backdrop = QImage();
    m_backdropRect = QRect();
    if (!backdropGrabber || !m_host)
        return;
    const QRect g = geometry();
    const int tallest = std::max(m_aboveBar ? 151 : 182, g.height());
    // Sized for every height the bubble can reach without moving its anchored edge.
    const int top = rowsRunUpwards() ? g.bottom() + 1 - tallest : g.top();
    const QRect capture = QRect(QPoint(g.left() - 20, top - 20), QPoint(g.right() + 20, top + tallest + 19))
                              .intersected(contentRect());
    if (capture.isEmpty())
        return;
    const QImage image = backdropGrabber(capture);
    if (image.isNull())
        return;
    m_backdrop = CommandBarStyle::frostedGlass(image, 5.0, 1.5);
    m_backdropRect = capture;
}

QWidget* CommandEntryBubble::shadowWidget() const
{
    return m_shadow.data();
}

QImage CommandEntryBubble::renderToImage(double scale) const
{
    if (!(scale > 0.0))
        scale = 1.0;
    QImage image(std::max(1, int(std::lround(width() * scale))), std::max(1, int(std::lround(height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintBubble(painter);
    return image;
}

void CommandEntryBubble::paintBubble(QPainter& painter) const
{
    const double w = width();
    const double h = height();
    const Layout layout = computeLayout();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0.5, 0.5, w - 1.0, h - 1.0), 10.0, 10.0);
    painter.save();
    painter.setClipPath(outline);
    if (!m_backdrop.isNull() && m_backdropRect.isValid()) {
        painter.drawImage(QRectF(m_backdropRect.translated(-pos())), m_backdrop);
        painter.fillRect(QRectF(0, 0, w, h), QColor(30, 34, 31, 189));
    } else {
        painter.fillRect(QRectF(0, 0, w, h), QColor(30, 34, 31, 236));
    }
    if (!m_aboveBar) {
        QLinearGradient gradient(layout.input.topLeft(), layout.input.bottomLeft());
        gradient.setColorAt(0.0, QColor(255, 255, 255, 15));
        gradient.setColorAt(1.0, QColor(255, 255, 255, 5));
        painter.fillRect(layout.input, gradient);
        painter.fillRect(layout.divider, QColor(255, 255, 255, 18));
    }
    paintRows(painter, layout.rows);
    paintFooter(painter, layout.footer);
    if (!m_aboveBar)
        paintInput(painter, layout.input);
    painter.restore();
    painter.fillPath(topHighlight(outline), QColor(255, 255, 255, 41));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0, 0, 0, 140), 0.5));
    painter.drawRoundedRect(QRectF(0.25, 0.25, w - 0.5, h - 0.5), 10.25, 10.25);
}

void CommandEntryBubble::paintRows(QPainter& painter, const QRect& rows) const
{
    if (m_matches.isEmpty()) {
        const QFont hintFont = uiFont(10, 400);
        const QFont keyFont = monoFont(10, 500);
        const double baseline = baselineIn(rows, hintFont);
        double x = rows.left() + 10;
        const double available = rows.width() - 20;
        const QString syntaxHint = property("syntaxHint").toString();
        if (!syntaxHint.isEmpty()) {
            const QString elided = QFontMetricsF(hintFont).elidedText(syntaxHint, Qt::ElideRight, available);
            drawRun(painter, x, baseline, hintFont, glassText(210), elided);
            return;
        }
        const QColor muted = glassText(140);
        x = drawRun(painter, x, baseline, hintFont, muted, bubbleText("Sin coincidencias") + QStringLiteral(" · "));
        x = drawRun(painter, x, baseline, keyFont, Qt::white, QStringLiteral("\u21B5"));
        x = drawRun(painter, x, baseline, hintFont, muted, QStringLiteral(" ") + bubbleText("ejecuta") + QStringLiteral(" \u00AB"));
        const double closing = QFontMetricsF(hintFont).horizontalAdvance(QStringLiteral("\u00BB"));
        const double room = std::max(0.0, rows.left() + 10 + available - x - closing);
        const QString typed = QFontMetricsF(keyFont).elidedText(m_typed.trimmed(), Qt::ElideRight, room);
        x = drawRun(painter, x, baseline, keyFont, Qt::white, typed);
        drawRun(painter, x, baseline, hintFont, muted, QStringLiteral("\u00BB"));
        return;
    }

    const QFont nameFont = monoFont(11, 500);
    const QFont descriptionFont = uiFont(10, 400);
    const QFontMetricsF nameMetrics(nameFont);
    const QString t = m_typed.trimmed();
    for (int i = 0; i < visibleRowCount(); ++i) {
        const QRect r = rowRect(i);
        const CommandSuggestion& entry = m_catalog.at(m_matches.at(i));
        const bool selected = i == m_selectedRow;
        if (selected) {
            QLinearGradient gradient(r.topLeft(), r.topRight());
            gradient.setColorAt(0.0, QColor(102, 196, 107, 56));
            gradient.setColorAt(1.0, QColor(102, 196, 107, 20));
            painter.fillRect(r, gradient);
            painter.fillRect(QRect(r.left(), r.top(), 2, r.height()), kAccent);
        }
        const double baseline = baselineIn(r, nameFont);
        const QColor nameColour = selected ? QColor(Qt::white) : glassText(219);
        double x = r.left() + 10;
        const qsizetype at = t.isEmpty() ? -1 : entry.command.indexOf(t, 0, Qt::CaseInsensitive);
        if (at >= 0) {
            x = drawRun(painter, x, baseline, nameFont, nameColour, entry.command.left(at));
            x = drawRun(painter, x, baseline, nameFont, QColor(139, 212, 143), entry.command.mid(at, t.size()));
            drawRun(painter, x, baseline, nameFont, nameColour, entry.command.mid(at + t.size()));
        } else {
            drawRun(painter, x, baseline, nameFont, nameColour, entry.command);
        }
        const double column = r.left() + 10 + std::max(nameMetrics.horizontalAdvance(entry.command), 62.0) + 8;
        const double available = r.right() - 9 - column;
        if (available > 8 && !entry.description.isEmpty()) {
            const QString text = QFontMetricsF(descriptionFont).elidedText(entry.description, Qt::ElideRight, available);
            drawRun(painter, column, baseline, descriptionFont, selected ? glassText(191) : glassText(122), text);
        }
    }
}

void CommandEntryBubble::paintFooter(QPainter& painter, const QRect& footer) const
{
    painter.fillRect(footer, QColor(0, 0, 0, 51));
    const QFont keyFont = monoFont(9, 600);
    const QFont labelFont = uiFont(9, 400);
    const double baseline = baselineIn(footer, labelFont);
    double x = footer.left() + 10;
    const std::pair<QString, QString> pairs[] = {{QStringLiteral("\u21B5"), bubbleText("ejecutar")},
                                                 {QStringLiteral("\u21E5"), bubbleText("completar")},
                                                 {QStringLiteral("esc"), bubbleText("cancelar")}};
    for (const auto& [key, label] : pairs) {
        x = drawRun(painter, x, baseline, keyFont, glassText(179), key);
        x = drawRun(painter, x + 2, baseline, labelFont, glassText(115), label);
        x += 10;
    }
    if (m_matches.size() > kMaxRows) {
        const QString more = bubbleText("+%1 más").arg(m_matches.size() - kMaxRows);
        const double w = QFontMetricsF(labelFont).horizontalAdvance(more);
        drawRun(painter, footer.left() + footer.width() - 10 - w, baseline, labelFont, glassText(115), more);
    }
}

void CommandEntryBubble::paintInput(QPainter& painter, const QRect& input) const
{
    const QFont promptFont = monoFont(11, 600);
    const QFont textFont = monoFont(12, 500);
    const QFont tagFont = monoFont(8, 600);
    const double cy = input.top() + input.height() / 2.0;
    const QFontMetricsF promptMetrics(promptFont);
    const QFontMetricsF textMetrics(textFont);
    drawRun(painter, input.left() + 10, cy + (promptMetrics.ascent() - promptMetrics.descent()) / 2.0, promptFont,
            kAccent, QStringLiteral("\u203A"));

    const QString ghost = ghostText();
    double rightLimit = input.left() + input.width() - 10;
    QRectF tag;
    const QString tagText = QStringLiteral("Tab \u21E5");
    if (!ghost.isEmpty()) {
        const QFontMetricsF tagMetrics(tagFont);
        const double tagWidth = tagMetrics.horizontalAdvance(tagText) + 8;
        const double tagHeight = tagMetrics.height() + 2;
        tag = QRectF(rightLimit - tagWidth, cy - tagHeight / 2.0, tagWidth, tagHeight);
        rightLimit = tag.left() - 6;
    }

    const double start = input.left() + 10 + promptMetrics.horizontalAdvance(QStringLiteral("\u203A")) + 6;
    const double room = std::max(rightLimit - start - 2, 0.0);
    QString shown = m_typed;
    if (textMetrics.horizontalAdvance(shown) > room)
        shown = textMetrics.elidedText(shown, Qt::ElideLeft, room);
    const double textBaseline = cy + (textMetrics.ascent() - textMetrics.descent()) / 2.0;
    const double caretX = drawRun(painter, start, textBaseline, textFont, Qt::white, shown);

    if (m_caretVisible) {
        const QRectF caret(caretX, cy - 7.5, 2, 15);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(102, 196, 107, 28));
        painter.drawRoundedRect(caret.adjusted(-2, -2, 2, 2), 3, 3);
        painter.setBrush(QColor(102, 196, 107, 60));
        painter.drawRoundedRect(caret.adjusted(-1, -1, 1, 1), 2, 2);
        painter.setBrush(kAccent);
        painter.drawRoundedRect(caret, 1, 1);
    }
    if (!ghost.isEmpty()) {
        const double ghostX = caretX + 2;
        if (rightLimit - ghostX > 4) {
            const QString elided = textMetrics.elidedText(ghost, Qt::ElideRight, rightLimit - ghostX);
            drawRun(painter, ghostX, textBaseline, textFont, QColor(255, 255, 255, 66), elided);
        }
        QPainterPath shape;
        shape.addRoundedRect(tag, 3.5, 3.5);
        painter.fillPath(shape, QColor(255, 255, 255, 20));
        painter.fillPath(topHighlight(shape), QColor(255, 255, 255, 31));
        painter.setFont(tagFont);
        painter.setPen(QColor(255, 255, 255, 128));
        painter.drawText(tag, Qt::AlignCenter, tagText);
    }
}

void CommandEntryBubble::mousePressEvent(QMouseEvent* event)
{
    m_pressedRow = event->button() == Qt::LeftButton ? rowAt(event->position().toPoint()) : -1;
    event->accept();
}

void CommandEntryBubble::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const int pressed = m_pressedRow;
    m_pressedRow = -1;
    if (event->button() != Qt::LeftButton || pressed < 0)
        return;
    if (rowAt(event->position().toPoint()) != pressed)
        return;
    if (onActivate && pressed < m_matches.size())
        onActivate(m_catalog.at(m_matches.at(pressed)).command);
}

void CommandEntryBubble::mouseMoveEvent(QMouseEvent* event)
{
    const int row = m_matches.isEmpty() ? -1 : rowAt(event->position().toPoint());
    if (row >= 0) {
        selectRow(row);
        setCursor(Qt::PointingHandCursor);
    } else {
        setCursor(Qt::ArrowCursor);
    }
    event->accept();
}

void CommandEntryBubble::leaveEvent(QEvent*)
{
    setCursor(Qt::ArrowCursor);
}

void CommandEntryBubble::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paintBubble(painter);
}

void CommandEntryBubble::hideEvent(QHideEvent* event)
{
    m_caretTimer->stop();
    m_caretVisible = !m_aboveBar;
    QWidget::hideEvent(event);
}

} // namespace Corva
