#include "cad/commandbar/commandcapsule.h"

#include "cad/command/syntaxprogress.h"
#include "cad/commandbar/commandbarstyle.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDateTime>
#include <QEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace Corva {

namespace {

using CommandBarStyle::monoFont;
using CommandBarStyle::uiFont;

QString capsuleText(const char* text)
{
    return QCoreApplication::translate("CommandCapsule", text);
}

const QColor kSecondary(138, 149, 142);
const QColor kInk(23, 36, 27);
const QColor kGreen(37, 163, 80);

// The application font at `pixels` pixels, given as points over the screen's logical dpi as
// the design specifies; without a screen the point size is the pixel figure itself.
QFont appFontPixels(double pixels, int weight)
{
    QFont font = QApplication::font();
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0.0;
    font.setPointSizeF(dpi > 0.0 ? pixels * 72.0 / dpi : pixels);
    font.setWeight(QFont::Weight(weight));
    return font;
}

double centredBaseline(double centreY, const QFont& font)
{
    const QFontMetricsF m(font);
    return centreY + (m.ascent() - m.descent()) / 2.0;
}

void paintGlass(QPainter& painter, const QRectF& r, double radius, const QImage& backdrop, const QRect& backdropRect,
                const QPoint& origin, bool dark, bool accent)
{
    QPainterPath outline;
    outline.addRoundedRect(r, radius, radius);
    painter.save();
    painter.setClipPath(outline);
    if (!backdrop.isNull() && backdropRect.isValid())
        painter.drawImage(QRectF(backdropRect.translated(-origin)), backdrop);
    QLinearGradient gradient(r.topLeft(), r.bottomLeft());
    if (dark) {
        gradient.setColorAt(0.0, QColor(240, 243, 241, 242));
        gradient.setColorAt(1.0, QColor(226, 232, 228, 236));
    } else if (backdrop.isNull()) {
        gradient.setColorAt(0.0, QColor(252, 253, 252, 248));
        gradient.setColorAt(1.0, QColor(244, 249, 246, 245));
    } else {
        gradient.setColorAt(0.0, QColor(255, 255, 255, 200));
        gradient.setColorAt(1.0, QColor(244, 250, 246, 182));
    }
    painter.fillRect(r, gradient);
    painter.restore();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(dark ? QColor(23, 36, 27, 40) : QColor(23, 36, 27, 26), 1.0));
    painter.drawRoundedRect(r.adjusted(-0.5, -0.5, 0.5, 0.5), radius + 0.5, radius + 0.5);
    painter.setPen(QPen(QColor(255, 255, 255, 190), 1.0));
    painter.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    if (accent) {
        painter.setPen(QPen(kGreen, 1.5));
        painter.drawRoundedRect(r.adjusted(0.75, 0.75, -0.75, -0.75), radius - 0.75, radius - 0.75);
    }
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    painter.fillPath(inner.subtracted(inner.translated(0, 1)), QColor(255, 255, 255, 235));
    painter.restore();
}

double paintKeycap(QPainter& painter, const QPointF& anchor, const QString& text)
{
    const QFont font = appFontPixels(10.5, 600);
    const double w = std::max(QFontMetricsF(font).horizontalAdvance(text) + 10.0, 20.0);
    const QRectF rect(anchor.x() - w, anchor.y() - 9.5, w, 19.0);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(23, 36, 27, 30));
    painter.drawRoundedRect(rect.translated(0, 1), 5, 5);
    painter.setBrush(QColor(255, 255, 255, 215));
    painter.setPen(QPen(QColor(23, 36, 27, 46), 0.75));
    painter.drawRoundedRect(rect, 5, 5);
    painter.setFont(font);
    painter.setPen(QColor(78, 91, 83));
    painter.drawText(rect, Qt::AlignCenter, text);
    painter.restore();
    return w;
}

void paintSoftShadow(QPainter& painter, const QRectF& r, double radius, double strength)
{
    painter.save();
    painter.setPen(Qt::NoPen);
    for (int c = 16; c >= 1; --c) {
        const double t = c / 16.0;
        const double e = 2.0 + 22.0 * t;
        const int alpha = int(std::lround(strength * 255.0 * (1.0 - t) * (1.0 - t) / 6.0));
        painter.setBrush(QColor(16, 38, 24, alpha));
        const QRectF layer(r.left() + 10 - e, r.top() + 14 - e, r.width() - 20 + 2 * e, r.height() - 4 + 2 * e);
        painter.drawRoundedRect(layer, radius + 0.6 * e, radius + 0.6 * e);
    }
    painter.restore();
}

class CapsuleShadow : public QWidget
{
public:
    explicit CapsuleShadow(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintSoftShadow(painter, QRectF(36, 36, width() - 72, height() - 72), 22, 0.45);
    }
};

// The command's glyph in a 16 × 16 box at the origin, white strokes.
void paintGlyph(QPainter& painter, const QString& verb, bool question)
{
    const auto stroke = [&painter](std::initializer_list<QPointF> points, bool closed = false) {
        QPolygonF polygon(points);
        if (closed)
            painter.drawPolygon(polygon);
        else
            painter.drawPolyline(polygon);
    };
    const auto dot = [&painter](const QRectF& r) {
        painter.save();
        painter.setBrush(Qt::white);
        painter.drawEllipse(r);
        painter.restore();
    };
    if (question) {
        painter.drawEllipse(QRectF(2, 2, 12, 12));
        painter.setFont(uiFont(11, 700));
        painter.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
        return;
    }
    const auto undoArrow = [&] {
        stroke({{5.5, 3.5}, {2.8, 6.2}, {5.5, 8.9}});
        QPainterPath path(QPointF(3, 6.2));
        path.cubicTo(QPointF(11, 6.2), QPointF(14, 8.5), QPointF(11.5, 12.8));
        painter.drawPath(path);
    };
    if (verb == QLatin1String("linea")) {
        stroke({{3, 12.5}, {13, 3.5}});
        dot(QRectF(1.7, 11.2, 2.6, 2.6));
        dot(QRectF(11.7, 2.2, 2.6, 2.6));
    } else if (verb == QLatin1String("polilinea")) {
        stroke({{3, 12.5}, {7, 6}, {13, 3.5}});
        dot(QRectF(1.7, 11.2, 2.6, 2.6));
        dot(QRectF(11.7, 2.2, 2.6, 2.6));
    } else if (verb == QLatin1String("poligono")) {
        stroke({{8, 2.8}, {13.2, 6.6}, {11.2, 13}, {4.8, 13}, {2.8, 6.6}}, true);
    } else if (verb == QLatin1String("rectangulo")) {
        painter.drawRoundedRect(QRectF(3, 4, 10, 8), 1, 1);
    } else if (verb == QLatin1String("circulo")) {
        painter.drawEllipse(QRectF(3, 3, 10, 10));
        dot(QRectF(7.1, 7.1, 1.8, 1.8));
    } else if (verb == QLatin1String("arco")) {
        painter.drawArc(QRectF(3, 3, 10, 10), 0, 180 * 16);
        dot(QRectF(7.1, 7.1, 1.8, 1.8));
    } else if (verb == QLatin1String("texto")) {
        stroke({{3.5, 4}, {12.5, 4}});
        stroke({{8, 4}, {8, 13}});
    } else if (verb == QLatin1String("capa")) {
        stroke({{8, 3}, {14, 6.2}, {8, 9.4}, {2, 6.2}}, true);
        stroke({{2, 9.6}, {8, 12.8}, {14, 9.6}});
    } else if (verb == QLatin1String("seleccionar")) {
        stroke({{4, 2.5}, {12.5, 9}, {8.5, 9.6}, {10.6, 13.6}, {9, 14.3}, {7, 10.4}, {4, 13}}, true);
    } else if (verb == QLatin1String("zoom")) {
        painter.drawEllipse(QRectF(2.8, 2.8, 8.4, 8.4));
        stroke({{10.2, 10.2}, {13.5, 13.5}});
    } else if (verb == QLatin1String("deshacer")) {
        undoArrow();
    } else if (verb == QLatin1String("rehacer")) {
        painter.save();
        painter.translate(16, 0);
        painter.scale(-1, 1);
        undoArrow();
        painter.restore();
    } else if (verb == QLatin1String("abrir") || verb == QLatin1String("carpeta")) {
        stroke({{2.5, 12.5}, {2.5, 4}, {6.5, 4}, {8, 5.5}, {13.5, 5.5}, {13.5, 12.5}}, true);
    } else if (verb == QLatin1String("guardar") || verb == QLatin1String("guardarcomo")
               || verb == QLatin1String("importar")) {
        stroke({{8, 2.5}, {8, 10}});
        stroke({{4.5, 6.8}, {8, 10.3}, {11.5, 6.8}});
        stroke({{3, 13.5}, {13, 13.5}});
    } else if (verb == QLatin1String("exportar")) {
        stroke({{8, 13}, {8, 5.5}});
        stroke({{4.5, 8.7}, {8, 5.2}, {11.5, 8.7}});
        stroke({{3, 2.5}, {13, 2.5}});
    } else {
        stroke({{3.5, 4.5}, {7, 8}, {3.5, 11.5}});
        stroke({{8.5, 11.5}, {13, 11.5}});
    }
}

// One step chip at (x, top); false when it did not fit (an ellipsis is drawn instead).
bool paintStepChip(QPainter& painter, double& x, double top, double rightLimit, const QString& label,
                   const QString& value, CommandScript::SyntaxStep::State state)
{
    using State = CommandScript::SyntaxStep::State;
    const QFont regular = uiFont(12, 400);
    const QFont font = state == State::Current ? uiFont(12, 600) : regular;
    const QFont valueFont = monoFont(11.5, 600);
    const QString shownValue = value.size() < 19 ? value : value.left(17) + QStringLiteral("\u2026");
    const double labelWidth = QFontMetricsF(font).horizontalAdvance(label);
    double width = labelWidth + 16;
    if (!shownValue.isEmpty())
        width += QFontMetricsF(valueFont).horizontalAdvance(shownValue) + 6;
    const double centre = top + 11.0;
    if (x + width > rightLimit) {
        painter.setFont(regular);
        painter.setPen(kSecondary);
        painter.drawText(QPointF(x, centredBaseline(centre, regular)), QStringLiteral("\u2026"));
        return false;
    }
    QColor border(23, 36, 27, 36);
    double borderWidth = 0.75;
    QColor fill(255, 255, 255, 190);
    QColor text(78, 91, 83);
    if (state == State::Done) {
        border = QColor(37, 163, 80, 90);
        fill = QColor(37, 163, 80, 31);
        text = QColor(24, 116, 53);
    } else if (state == State::Current) {
        border = kGreen;
        borderWidth = 1.5;
        fill = QColor(255, 255, 255, 250);
        text = kInk;
    }
    painter.save();
    if (state == State::Skipped)
        painter.setOpacity(0.72);
    painter.setPen(QPen(border, borderWidth));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(x, top, width, 22), 7, 7);
    painter.setFont(font);
    painter.setPen(text);
    painter.drawText(QPointF(x + 8, centredBaseline(centre, font)), label);
    if (!shownValue.isEmpty()) {
        painter.setFont(valueFont);
        painter.drawText(QPointF(x + 8 + labelWidth + 6, centredBaseline(centre, valueFont)), shownValue);
    }
    painter.restore();
    x += width + 6;
    return true;
}

} // namespace

// --- Toasts ---

CommandToastLayer::CommandToastLayer(CommandCapsule* capsule, QWidget* parent)
    : QWidget(parent)
    , m_capsule(capsule)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
}

void CommandToastLayer::paintEvent(QPaintEvent*)
{
    if (!m_capsule)
        return;
    struct Item
    {
        QString text;
        QString detail;
        bool ok = false;
        bool fromAi = false;
        bool proposal = false;
    };
    QList<Item> items;
    if (!m_capsule->m_proposal.isEmpty())
        items.append(Item{m_capsule->m_proposal, m_capsule->m_proposalDetail, true, true, true});
    const QList<CommandHistoryEntry> toasts = m_capsule->activeToasts();
    for (auto it = toasts.crbegin(); it != toasts.crend(); ++it)
        items.append(Item{it->text, it->message, it->ok, it->fromAi, false});

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double layerWidth = width();
    const QString proposalLabel = capsuleText("La IA propone");
    const bool hasProposal = !items.isEmpty() && items.first().proposal;
    for (int i = 0; i < items.size(); ++i) {
        const Item& item = items.at(i);
        const double bandTop = height() - 4 - 32 - i * (32 + 8);
        const QFont commandFont = item.proposal ? monoFont(12, 500) : appFontPixels(12.5, 500);
        const QFont detailFont = appFontPixels(11.5, 400);
        const QFont labelFont = uiFont(12, 600);
        const double g = item.proposal ? QFontMetricsF(labelFont).horizontalAdvance(proposalLabel) + 8 : 0.0;
        QString detail = item.detail;
        if (!item.proposal && item.ok) {
            if (!item.detail.isEmpty())
                detail = QStringLiteral("\u00B7 ") + item.detail;
            else
                detail = item.fromAi ? QString() : QStringLiteral("\u00B7 ") + capsuleText("tú");
        }
        double m = g + 33 + 8 + 10;
        if (item.fromAi && !item.proposal)
            m += 30;
        if (item.proposal)
            m += 60;
        const double room = std::max(layerWidth - 72 - m, 0.0);
        const double t = detail.isEmpty() ? 0.0
                                          : std::min(0.4 * room, QFontMetricsF(detailFont).horizontalAdvance(detail) + 8);
        const double commandWidth =
            std::min(std::max(room - t, 0.0), QFontMetricsF(commandFont).horizontalAdvance(item.text));
        const double w = m + t + commandWidth;
        const QRectF toast((layerWidth - w) / 2.0, bandTop, w, 32);

        painter.save();
        const int firstHistory = hasProposal ? 1 : 0;
        if (!item.proposal && i > firstHistory) {
            painter.setOpacity(0.62);
            painter.translate(toast.center());
            painter.scale(0.95, 0.95);
            painter.translate(-toast.center());
        }
        paintSoftShadow(painter, toast, 13, 0.35);
        paintGlass(painter, toast, 13, m_capsule->m_backdrop, m_capsule->m_backdropRect, pos(),
                   m_capsule->m_darkBackdrop, item.proposal);

        const double cy = toast.top() + 16;
        const double x0 = toast.left() + 9;
        if (item.proposal) {
            const QRectF square(x0, cy - 9, 18, 18);
            QLinearGradient gradient(square.topLeft(), square.bottomLeft());
            gradient.setColorAt(0.0, QColor(47, 164, 88));
            gradient.setColorAt(1.0, QColor(31, 138, 67));
            painter.setPen(Qt::NoPen);
            painter.setBrush(gradient);
            painter.drawRoundedRect(square, 5, 5);
            painter.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap));
            painter.setBrush(Qt::NoBrush);
            const QPointF chevron[3] = {{x0 + 6.5, cy - 3.5}, {x0 + 10, cy}, {x0 + 6.5, cy + 3.5}};
            painter.drawPolyline(chevron, 3);
        } else if (item.ok) {
            painter.setPen(QPen(kGreen, 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            const QPointF check[3] = {{x0 + 3.5, cy + 0.5}, {x0 + 6.5, cy + 3.5}, {x0 + 12.5, cy - 3.5}};
            painter.drawPolyline(check, 3);
        } else {
            painter.setPen(QPen(QColor(194, 65, 47), 1.7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawLine(QPointF(x0 + 4.5, cy - 3.5), QPointF(x0 + 11.5, cy + 3.5));
            painter.drawLine(QPointF(x0 + 11.5, cy - 3.5), QPointF(x0 + 4.5, cy + 3.5));
        }

        const double centre = toast.center().y();
        double x = toast.left() + 33;
        if (item.proposal) {
            painter.setFont(labelFont);
            painter.setPen(QColor(24, 116, 53));
            painter.drawText(QPointF(x, centredBaseline(centre, labelFont)), proposalLabel);
            x += g;
        }
        painter.setFont(commandFont);
        painter.setPen(kInk);
        painter.drawText(QPointF(x, centredBaseline(centre, commandFont)),
                         QFontMetricsF(commandFont).elidedText(item.text, Qt::ElideRight, commandWidth + 1));
        x += commandWidth + 8;
        if (!detail.isEmpty()) {
            painter.setFont(detailFont);
            painter.setPen(item.ok ? kSecondary : QColor(194, 65, 47));
            painter.drawText(QPointF(x, centredBaseline(centre, detailFont)),
                             QFontMetricsF(detailFont).elidedText(detail, Qt::ElideRight, t));
            x += t;
        }
        if (item.fromAi && !item.proposal) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(37, 163, 80, 42));
            painter.drawEllipse(QPointF(x + 3, cy), 6, 6);
            painter.setBrush(kGreen);
            painter.drawEllipse(QPointF(x + 3, cy), 3, 3);
            const QFont aiFont = appFontPixels(10.5, 600);
            painter.setFont(aiFont);
            painter.setPen(QColor(24, 116, 53));
            painter.drawText(QPointF(x + 11, centredBaseline(cy, aiFont)), QStringLiteral("IA"));
        }
        if (item.proposal) {
            const double escWidth = paintKeycap(painter, QPointF(toast.right() - 9, cy), QStringLiteral("esc"));
            paintKeycap(painter, QPointF(toast.right() - 9 - escWidth - 5, cy), QStringLiteral("\u21B5"));
        }
        painter.restore();
    }
}

// --- Capsule ---

CommandCapsule::CommandCapsule(QWidget* host)
    : QWidget(host)
    , m_host(host)
{
    setObjectName(QStringLiteral("commandCapsule"));
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setCursor(Qt::IBeamCursor);
    m_shadow = new CapsuleShadow(host);
    m_toastLayer = new CommandToastLayer(this, host);
    m_flashTimer = new QTimer(this);
    m_flashTimer->setSingleShot(true);
    connect(m_flashTimer, &QTimer::timeout, this, [this] { endFlash(); });
    if (host)
        host->installEventFilter(this);
    m_shadow->hide();
    m_toastLayer->hide();
    hide();
}

CommandCapsule::~CommandCapsule()
{
    if (m_host)
        m_host->removeEventFilter(this);
    delete m_shadow.data();
    delete m_toastLayer.data();
}

qint64 CommandCapsule::now() const
{
    return nowProvider ? nowProvider() : QDateTime::currentMSecsSinceEpoch();
}

void CommandCapsule::setInput(QLineEdit* input)
{
    if (m_input)
        m_input->removeEventFilter(this);
    m_input = input;
    if (!input)
        return;
    input->setParent(this);
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(input);
    input->setObjectName(QStringLiteral("commandCapsuleInput"));
    input->setAccessibleName(QCoreApplication::translate("QWidget", "Barra de comandos"));
    input->setAccessibleDescription(
        QCoreApplication::translate("QWidget", "Escribe una orden. Tab completa, Enter ejecuta y Esc cancela."));
    input->setFrame(false);
    input->setPlaceholderText(QString());
    input->setAttribute(Qt::WA_TranslucentBackground);
    input->setFont(uiFont(15, 400));
    input->setTextMargins(0, 0, 0, 0);
    input->setStyleSheet(QStringLiteral(
        "QLineEdit#commandCapsuleInput { background: transparent; border: none; padding: 0; color: #17241B; "
        "selection-background-color: rgba(37,163,80,70); selection-color: #17241B; }"));
    input->installEventFilter(this);
    connect(input, &QLineEdit::textChanged, this, [this] { relayout(); });
    connect(input, &QLineEdit::cursorPositionChanged, this, [this] { update(); });
    input->show();
    relayout();
}

void CommandCapsule::setHint(const QString& hint)
{
    if (hint == m_hint)
        return;
    m_hint = hint;
    relayout();
}

void CommandCapsule::setCompletion(const QString& completion, const QString& description, const QStringList& alternatives)
{
    m_completion = completion;
    m_completionDescription = description;
    m_alternatives = alternatives;
    relayout();
}

void CommandCapsule::setProposal(const QString& command, const QString& detail)
{
    m_proposal = command.trimmed();
    m_proposalDetail = detail.trimmed();
    relayout();
}

void CommandCapsule::clearProposal()
{
    if (m_proposal.isEmpty() && m_proposalDetail.isEmpty())
        return;
    m_proposal.clear();
    m_proposalDetail.clear();
    if (property("transient").toBool()) {
        setProperty("transient", QVariant());
        hide();
    }
    relayout();
}

void CommandCapsule::setHistory(const QList<CommandHistoryEntry>& history)
{
    const bool flash = !history.isEmpty()
                       && (history.size() > m_history.size() || m_history.isEmpty()
                           || history.last().atMs != m_history.last().atMs);
    m_history = history;
    if (flash)
        flashHistory();
    relayout();
}

void CommandCapsule::flashHistory()
{
    m_flashDeadline = now() + 5000;
    m_flashTimer->start(5020);
    relayout();
}

void CommandCapsule::endFlash()
{
    if (property("transient").toBool() && m_proposal.isEmpty()) {
        if (!m_input || m_input->text().isEmpty()) {
            setProperty("transient", QVariant());
            hide();
        }
    }
    relayout();
}

QList<CommandHistoryEntry> CommandCapsule::activeToasts() const
{
    if (m_history.isEmpty() || now() > m_flashDeadline)
        return {};
    return m_history.mid(std::max<qsizetype>(0, m_history.size() - 2));
}

int CommandCapsule::visibleToastCount() const
{
    return int(activeToasts().size());
}

QString CommandCapsule::ghostText() const
{
    if (!m_input || m_completion.isEmpty())
        return QString();
    const QString t = m_input->text();
    if (t.isEmpty() || t.contains(QLatin1Char(' ')))
        return QString();
    if (t.size() < m_completion.size() && m_completion.startsWith(t, Qt::CaseInsensitive))
        return m_completion.mid(t.size());
    return QString();
}

bool CommandCapsule::stepsVisible() const
{
    if (!m_input)
        return false;
    const QString text = m_input->text();
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('?')) || !text.contains(QLatin1Char(' ')))
        return false;
    return !CommandScript::syntaxProgress(text).verb.isEmpty();
}

int CommandCapsule::stepCount() const
{
    return m_input ? int(CommandScript::syntaxProgress(m_input->text()).steps.size()) : 0;
}

QString CommandCapsule::hintText() const
{
    if (!m_hint.isEmpty())
        return m_hint;
    const QString t = m_input ? m_input->text().trimmed() : QString();
    if (t.startsWith(QLatin1Char('?')))
        return capsuleText("Enter envía la pregunta al asistente de IA");
    if (t.isEmpty()) {
        return m_proposal.isEmpty() ? capsuleText("Escribe una orden o un comando  \u00B7  ayuda  \u00B7  ? pregunta a la IA")
                                    : capsuleText("Enter ejecuta la propuesta de la IA  \u00B7  Esc la descarta");
    }
    if (stepsVisible()) {
        const CommandScript::SyntaxProgress progress = CommandScript::syntaxProgress(m_input->text());
        for (const CommandScript::SyntaxStep& step : progress.steps) {
            if (step.state == CommandScript::SyntaxStep::Current)
                return capsuleText("Escribe %1  \u00B7  ej.: %2").arg(step.label, progress.example);
        }
        return capsuleText("Enter ejecuta  \u00B7  \u00AB;\u00BB encadena otra orden");
    }
    if (!m_completion.isEmpty()) {
        const QString ghost = ghostText();
        if (!ghost.isEmpty()) {
            QString hint = !m_completionDescription.isEmpty()
                               ? capsuleText("%1  \u00B7  Tab completa").arg(m_completionDescription)
                               : capsuleText("Tab completa \u00AB%1\u00BB").arg(m_completion);
            if (!m_alternatives.isEmpty())
                hint += capsuleText("  \u00B7  también: %1").arg(m_alternatives.join(QStringLiteral(", ")));
            return hint;
        }
        return m_completionDescription.isEmpty() ? capsuleText("Enter ejecuta")
                                                 : m_completionDescription + capsuleText("  \u00B7  Enter ejecuta");
    }
    return capsuleText("Sin coincidencias  \u00B7  ayuda muestra las órdenes");
}

bool CommandCapsule::hintRowWanted() const
{
    if (!m_proposal.isEmpty() || !m_hint.isEmpty())
        return true;
    return m_input && (m_input->hasFocus() || !m_input->text().isEmpty());
}

CommandCapsule::Layout CommandCapsule::computeLayout(int width) const
{
    Layout layout;
    layout.main = QRect(0, 0, width, 46);
    int y = 46;
    if (stepsVisible()) {
        layout.steps = QRect(0, y, width, 28);
        y += 28;
    }
    if (hintRowWanted()) {
        layout.hint = QRect(0, y, width, 22);
        y += 28;
    }
    layout.height = y;
    return layout;
}

void CommandCapsule::reposition()
{
    if (!m_host)
        return;
    QRect a = contentRectProvider ? contentRectProvider() : QRect();
    if (!a.isValid())
        a = QRect(0, 0, m_host->width(), m_host->height());
    const int d = a.width();
    const int w = std::min(std::min(std::max(int(0.9 * d), 280), d), 560);
    const int h = computeLayout(w).height;
    const QRect rect(a.left() + (d - w) / 2, a.bottom() - 16 - h + 1, w, h);
    setGeometry(rect);
    if (m_input)
        m_input->setGeometry(50, 10, std::max(w, 188) - 128, 26);
    if (m_shadow)
        m_shadow->setGeometry(rect.adjusted(-36, -36, 36, 36));
    if (m_toastLayer) {
        const int w2 = std::min(w + 112, d);
        m_toastLayer->setGeometry(a.left() + (d - w2) / 2, rect.top() - 156, w2, 156);
    }
    if (m_shadow)
        m_shadow->lower();
    if (m_toastLayer)
        m_toastLayer->raise();
    raise();
}

void CommandCapsule::captureBackdrop()
{
    if (!isVisible() || !backdropGrabber || !m_host)
        return;
    QRect r = geometry();
    if (m_toastLayer)
        r = r.united(m_toastLayer->geometry());
    r = r.adjusted(-24, -24, 24, 24).intersected(QRect(0, 0, m_host->width(), m_host->height()));
    if (r.isEmpty())
        return;
    const qint64 t = now();
    if (r == m_backdropRect && !m_backdrop.isNull() && t - m_lastCapture < 120)
        return;
    const QImage image = backdropGrabber(r);
    if (image.isNull())
        return;
    m_lastCapture = t;
    QImage glass = CommandBarStyle::frostedGlass(image, 7.0, 1.35);
    if (glass != m_backdrop)
        m_backdrop = std::move(glass);
    m_backdropRect = r;
    const QImage thumb =
        image.scaled(8, 8, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_RGB32);
    double sum = 0.0;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            const QRgb p = thumb.pixel(x, y);
            sum += 0.2126 * qRed(p) + 0.7152 * qGreen(p) + 0.0722 * qBlue(p);
        }
    }
    m_darkBackdrop = sum / 64.0 < 90.0;
}

void CommandCapsule::relayout()
{
    reposition();
    captureBackdrop();
    if (m_toastLayer) {
        m_toastLayer->setVisible(isVisible() && (visibleToastCount() > 0 || !m_proposal.isEmpty()));
        m_toastLayer->update();
    }
    if (m_shadow)
        m_shadow->update();
    update();
}

void CommandCapsule::runRecapture()
{
    m_recapturePending = false;
    const qint64 key = m_backdrop.cacheKey();
    captureBackdrop();
    if (m_backdrop.cacheKey() != key) {
        update();
        if (m_toastLayer && m_toastLayer->isVisible())
            m_toastLayer->update();
    }
}

bool CommandCapsule::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_host) {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            relayout();
        } else if (event->type() == QEvent::Paint && isVisible() && !m_recapturePending) {
            m_recapturePending = true;
            const qint64 delay = std::max<qint64>(0, m_lastCapture + 120 - now());
            QTimer::singleShot(int(delay), this, [this] { runRecapture(); });
        }
    } else if (watched == m_input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}

void CommandCapsule::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_shadow)
        m_shadow->show();
    relayout();
}

void CommandCapsule::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_shadow)
        m_shadow->hide();
    if (m_toastLayer)
        m_toastLayer->hide();
}

void CommandCapsule::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const double w = width();
    const double h = height();
    paintGlass(painter, QRectF(0.5, 0.5, w - 1, h - 1), std::min((h - 1) / 2.0, 22.0), m_backdrop, m_backdropRect,
               pos(), m_darkBackdrop, false);

    const QString text = m_input ? m_input->text() : QString();
    const bool question = text.trimmed().startsWith(QLatin1Char('?'));
    const CommandScript::SyntaxProgress progress = CommandScript::syntaxProgress(text);

    const QRectF tile(12, 9, 28, 28);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(20, 90, 45, 70));
    painter.drawRoundedRect(tile.translated(0, 1), 8, 8);
    QLinearGradient gradient(tile.topLeft(), tile.bottomLeft());
    gradient.setColorAt(0.0, QColor(47, 164, 88));
    gradient.setColorAt(1.0, QColor(31, 138, 67));
    painter.setBrush(gradient);
    painter.drawRoundedRect(tile, 8, 8);
    painter.save();
    painter.translate(18, 15);
    painter.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    paintGlyph(painter, progress.verb, question);
    painter.restore();

    if (m_input) {
        const QFont font = m_input->font();
        const QRect field = m_input->geometry();
        const double baseline = centredBaseline(field.center().y() + 0.5, font);
        painter.setFont(font);
        painter.setPen(kSecondary);
        if (text.isEmpty() && !m_input->hasFocus()) {
            painter.drawText(QPointF(field.left(), baseline), m_proposal.isEmpty()
                                                                  ? capsuleText("Escribe un comando")
                                                                  : capsuleText("Enter acepta la propuesta"));
        }
        const QString ghost = ghostText();
        if (!ghost.isEmpty() && m_input->cursorPosition() == text.size()) {
            const QRect cursor = m_input->inputMethodQuery(Qt::ImCursorRectangle).toRect();
            const double x = field.left() + cursor.right() + 1;
            const double room = field.right() - x;
            if (room > 0)
                painter.drawText(QPointF(x, baseline), QFontMetricsF(font).elidedText(ghost, Qt::ElideRight, room));
        }
    }

    const double escWidth = paintKeycap(painter, QPointF(w - 12, 23), QStringLiteral("esc"));
    paintKeycap(painter, QPointF(w - 12 - escWidth - 5, 23), QStringLiteral("\u21B5"));

    const Layout layout = computeLayout(int(w));
    if (!layout.steps.isEmpty()) {
        const double top = layout.steps.top() + 1;
        const double right = w - 12;
        double x = 50;
        const QFont regular = uiFont(12, 400);
        bool fits = paintStepChip(painter, x, top, right, progress.verb, QString(), CommandScript::SyntaxStep::Done);
        for (const CommandScript::SyntaxStep& step : progress.steps) {
            if (!fits)
                break;
            if (step.state != CommandScript::SyntaxStep::Skipped) {
                painter.setFont(regular);
                painter.setPen(kSecondary);
                painter.drawText(QPointF(x, centredBaseline(top + 11, regular)), QStringLiteral("\u203A"));
                x += 12;
            }
            fits = paintStepChip(painter, x, top, right, step.label, step.value, step.state);
        }
    }
    if (!layout.hint.isEmpty()) {
        const QFont font = uiFont(12, 400);
        painter.setFont(font);
        painter.setPen(kSecondary);
        painter.drawText(QPointF(50, centredBaseline(layout.hint.top() + 11, font)),
                         QFontMetricsF(font).elidedText(hintText(), Qt::ElideRight, w - 62));
    }
}

QImage CommandCapsule::renderToImage(double scale)
{
    if (!(scale > 0.0))
        scale = 1.0;
    relayout();
    QRect r = geometry();
    if (m_shadow)
        r = r.united(m_shadow->geometry());
    const bool withToasts = m_toastLayer && m_toastLayer->isVisible();
    if (withToasts)
        r = r.united(m_toastLayer->geometry());
    if (m_host)
        r = r.intersected(QRect(0, 0, m_host->width(), m_host->height()));
    QImage image(std::max(1, int(std::lround(r.width() * scale))), std::max(1, int(std::lround(r.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (backdropGrabber && m_host) {
        const QImage under = backdropGrabber(r);
        if (!under.isNull())
            painter.drawImage(QRectF(0, 0, r.width(), r.height()), under);
    }
    const auto renderPart = [&](QWidget* widget) {
        widget->render(&painter, widget->geometry().topLeft() - r.topLeft(), QRegion(), QWidget::DrawChildren);
    };
    if (m_shadow && m_shadow->isVisible())
        renderPart(m_shadow);
    if (withToasts)
        renderPart(m_toastLayer);
    renderPart(this);
    return image;
}

} // namespace Corva
