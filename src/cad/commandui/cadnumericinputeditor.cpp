#include "cad/commandui/cadnumericinputeditor.h"

#include "cad/commandui/transformguideui.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <cmath>

namespace Corva {

namespace {

QString editorText(const char* text)
{
    return QCoreApplication::translate("QLineEdit", text);
}

QString withPoints(QString text)
{
    return text.replace(QLatin1Char(','), QLatin1Char('.'));
}

bool parseNumber(const QString& text, double* value)
{
    bool ok = false;
    const double v = QLocale::c().toDouble(withPoints(text.trimmed()), &ok);
    if (!ok || !std::isfinite(v))
        return false;
    if (value)
        *value = v;
    return true;
}

bool isCommitKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return
           || key == Qt::Key_Enter || key == Qt::Key_Space;
}

} // namespace

CadNumericInputEditor::CadNumericInputEditor(QWidget* parent, QWidget* canvasWidget,
                                             std::function<void(const QString&)> edited,
                                             std::function<void(QKeyEvent*)> key)
    : QLineEdit(parent)
    , canvas(canvasWidget)
    , onEdited(std::move(edited))
    , onKey(std::move(key))
{
    setObjectName(QStringLiteral("cadNumericInputEditor"));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setFocusPolicy(Qt::StrongFocus);
    setMaxLength(32);
    setPlaceholderText(editorText("Valor"));
    QFont font = QApplication::font();
    font.setPixelSize(13);
    setFont(TransformGuideUi::withTabularFigures(font));
    setTextMargins(4, 0, 4, 0);
    setStyleSheet(QStringLiteral(
        "QLineEdit#cadNumericInputEditor { background: #151916; color: #ffffff; border: 1px solid rgba(255, 255, 255, 46); "
        "border-radius: 6px; padding: 0px; selection-background-color: #43a047; selection-color: #ffffff; "
        "placeholder-text-color: rgba(233, 239, 233, 120); }"
        "QLineEdit#cadNumericInputEditor:focus { border: 2px solid #43a047; }"));
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[+-]?(?:\\d+(?:[.,]\\d*)?|[.,]\\d+)(?:[eE][+-]?\\d+)?")), this));
    connect(this, &QLineEdit::textEdited, this, [this](const QString& text) {
        setToolTip(QString());
        if (onEdited)
            onEdited(withPoints(text));
    });
    hide();
}

CadNumericInputEditor::~CadNumericInputEditor() = default;

void CadNumericInputEditor::present(int field, const QString& text, const QRectF& rect, const QString& accessibleName)
{
    if (field < 0 || !(rect.width() > 0.0) || !(rect.height() > 0.0)) {
        const bool hadFocus = hasFocus();
        activeField = -1;
        pendingGeometry = QRect();
        focusRequested = false;
        hide();
        if (hadFocus && canvas)
            canvas->setFocus();
        return;
    }
    synchronize(field, text);
    setAccessibleName(accessibleName);
    pendingGeometry = rect.toAlignedRect();
    if (!showScheduled) {
        showScheduled = true;
        // Never change widget geometry inside the paint that computed the layout.
        QTimer::singleShot(0, this, [this] { showDeferred(); });
    }
}

void CadNumericInputEditor::showDeferred()
{
    showScheduled = false;
    if (activeField < 0 || !pendingGeometry.isValid())
        return;
    setGeometry(pendingGeometry);
    show();
    raise();
    if (focusRequested && canvas) {
        const bool focusNearby = canvas->hasFocus() || (parentWidget() && parentWidget()->hasFocus()) || hasFocus();
        if (focusNearby)
            setFocus();
    }
    focusRequested = false;
}

void CadNumericInputEditor::synchronize(int field, const QString& text)
{
    const bool sameField = field == activeField;
    if (!(sameField && withPoints(this->text()) == text)) {
        const QSignalBlocker block(this);
        setText(text);
        end(false);
    }
    if (!sameField || isHidden())
        focusRequested = true;
    activeField = field;
}

bool CadNumericInputEditor::validForCommit()
{
    const QString t = text();
    if (t.isEmpty())
        return true;
    const bool positive = activeField == 100 || activeField == 102;
    double value = 0.0;
    if (parseNumber(t, &value) && (!positive || value > 1e-9))
        return true;
    setToolTip(positive ? editorText("Introduzca un valor mayor que cero.")
                        : editorText("Complete un valor numérico antes de continuar."));
    return false;
}

bool CadNumericInputEditor::editingKey(const QKeyEvent* event)
{
    if (!event)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const QString t = event->text();
    if (!t.isEmpty() && t.at(0).isPrint() && !(mods & (Qt::ControlModifier | Qt::MetaModifier)))
        return true;
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
        return true;
    default:
        break;
    }
    return event->matches(QKeySequence::SelectAll) || event->matches(QKeySequence::Copy)
           || event->matches(QKeySequence::Cut) || event->matches(QKeySequence::Paste)
           || event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo);
}

int CadNumericInputEditor::nextField(int current, int fieldCount, bool backwards)
{
    QList<int> order;
    if (fieldCount == 2)
        order = {0, 1};
    else if (fieldCount == 3)
        order = {0, 2, 3};
    else
        order = {0, 1, 2, 3};
    if (current < 0)
        return backwards ? order.last() : order.first();
    if (fieldCount == 2 && (current == 2 || current == 3))
        current -= 2;
    const int at = std::max(0, int(order.indexOf(current)));
    const int n = int(order.size());
    return order.at(((at + (backwards ? -1 : 1)) % n + n) % n);
}

bool CadNumericInputEditor::isCoordinatePaste()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return false;
    const QString t = clipboard->text().trimmed();
    if (parseNumber(t, nullptr))
        return false;
    static const QRegularExpression separator(QStringLiteral("[\\s;,]"));
    return t.contains(separator);
}

bool CadNumericInputEditor::handleMousePress(const QPointF& pos, const std::function<bool()>& mayLeave,
                                             const std::function<void(int, const QString&)>& activate)
{
    if (fieldRects.isEmpty() || !panel.contains(pos))
        return false;
    int clicked = -1;
    for (auto it = fieldRects.cbegin(); it != fieldRects.cend(); ++it) {
        if (it.value().contains(pos)) {
            clicked = it.key();
            break;
        }
    }
    if (clicked < 0)
        return true;
    if (activeField >= 0 && !validForCommit())
        return true;
    if (mayLeave && !mayLeave())
        return true;
    const QString value = fieldValues.value(clicked);
    if (activate)
        activate(clicked, value);
    synchronize(clicked, value);
    selectAll();
    focusRequested = true;
    return true;
}

void CadNumericInputEditor::resetSession(bool clearLayout)
{
    const bool hadFocus = hasFocus();
    activeField = -1;
    if (clearLayout) {
        anchorSet = false;
        anchorFrozen = false;
        panel = QRectF();
        fieldRects.clear();
        fieldValues.clear();
    }
    pendingGeometry = QRect();
    focusRequested = false;
    hide();
    if (hadFocus && canvas)
        canvas->setFocus();
}

bool CadNumericInputEditor::handleCanvasKey(QKeyEvent* event, int field, const QString& text)
{
    if (!event || field < 0)
        return false;
    if (canvas && canvas->hasFocus())
        focusRequested = true;
    synchronize(field, text);
    const int key = event->key();
    if (field >= 100 && (key == Qt::Key_Tab || key == Qt::Key_Backtab)) {
        event->accept();
        return true;
    }
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (validForCommit())
            return false;
        event->accept();
        return true;
    }
    if (key == Qt::Key_Escape)
        return false;
    if (key == Qt::Key_Space) {
        if (validForCommit())
            return false;
        event->accept();
        return true;
    }
    if (!editingKey(event))
        return false;
    if (field < 100 && event->matches(QKeySequence::Paste) && isCoordinatePaste())
        return false;
    QLineEdit::keyPressEvent(event);
    event->accept();
    return true;
}

bool CadNumericInputEditor::event(QEvent* e)
{
    if (e->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (editingKey(key) || isCommitKey(key->key())) {
            e->accept();
            return true;
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        if (isCommitKey(key->key())) {
            if (onKey)
                onKey(key);
            e->accept();
            return true;
        }
    }
    return QLineEdit::event(e);
}

void CadNumericInputEditor::keyPressEvent(QKeyEvent* event)
{
    if (onKey)
        onKey(event);
    event->accept();
}

namespace CadCommandUi {

void presentInput(CadNumericInputEditor& editor, const DrawingInputLayout& layout, int activeField, const QString& text)
{
    editor.panel = layout.panel;
    editor.fieldRects = layout.fieldRects;
    editor.fieldValues = layout.fieldValues;
    editor.setPlaceholderText(layout.placeholder.isEmpty() ? QCoreApplication::translate("QLineEdit", "Valor")
                                                           : layout.placeholder);
    editor.present(activeField, text, layout.activeRect, layout.activeLabel);
}

} // namespace CadCommandUi

} // namespace Corva
