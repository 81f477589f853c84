#include "uikit/spellcheck.h"

#include "uikit/spellchecker.h"
#include "uikit/spellchecklineedit.h"
#include "uikit/spellinghighlighter.h"
#include "uikit/spellingmenufilter.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QInputMethodQueryEvent>
#include <QMenu>
#include <QPainter>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Corva::Ui {

namespace {

using ReplaceCallback = std::function<void(const QString&)>;

int roundedClamped(double v)
{
    const double r = std::round(v);
    if (!(r == r))
        return 0;
    return int(std::clamp(r, double(std::numeric_limits<int>::min()),
                          double(std::numeric_limits<int>::max())));
}

// Rebuilds a standard context menu with the spelling entries on top.
QMenu* buildSpellingMenu(QWidget* widget, QMenu* standard, const SpellingError& word,
                         const ReplaceCallback& replace)
{
    QMenu* menu = spellingMenu(widget, standard);
    const QList<QAction*> actions = menu->actions();
    for (QAction* action : actions)
        menu->removeAction(action);
    SpellChecker::instance()->addMenu(menu, word.word, replace);
    menu->addSeparator();
    for (QAction* action : actions)
        menu->addAction(action);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

template <typename Edit>
ReplaceCallback documentReplace(Edit* edit, const SpellingError& word)
{
    QPointer<Edit> guarded(edit);
    return [guarded, word](const QString& suggestion) {
        if (!guarded || guarded->isReadOnly())
            return;
        QTextCursor cursor(guarded->document());
        cursor.setPosition(word.start);
        cursor.setPosition(word.start + word.length, QTextCursor::KeepAnchor);
        if (cursor.selectedText() != word.word)
            return;
        cursor.beginEditBlock();
        cursor.insertText(suggestion);
        cursor.endEditBlock();
        guarded->setTextCursor(cursor);
    };
}

template <typename Edit>
bool handleContextMenu(Edit* edit, QObject* watched, QContextMenuEvent* event,
                       const SpellCursorFunction& cursorFn)
{
    if (!edit || edit->isReadOnly() || !edit->isEnabled())
        return false;
    QWidget* viewport = edit->viewport();
    const QPoint position = watched == edit ? viewport->mapFrom(edit, event->pos()) : event->pos();
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    QTextCursor cursor;
    if (keyboard)
        cursor = edit->textCursor();
    else if (cursorFn)
        cursor = cursorFn(position);
    else
        cursor = edit->cursorForPosition(position);
    const SpellingError word = wordAt(edit->document()->toPlainText(), cursor.position());
    QMenu* menu = buildSpellingMenu(edit, edit->createStandardContextMenu(), word,
                                    documentReplace(edit, word));
    QPointer<Edit> guarded(edit);
    QObject::connect(menu, &QMenu::aboutToHide, menu, [guarded]() {
        if (guarded)
            guarded->setFocus(Qt::PopupFocusReason);
    });
    menu->popup(keyboard ? spellingKeyboardPosition(edit, viewport) : event->globalPos());
    event->accept();
    return true;
}

} // namespace

QColor spellingErrorColor()
{
    return QColor(220, 40, 48);
}

QPen spellingMarkPen()
{
    return QPen(QBrush(spellingErrorColor()), 1.2, Qt::DotLine, Qt::RoundCap, Qt::BevelJoin);
}

SpellingError wordAt(const QString& text, int position)
{
    const QList<SpellingError> candidates = words(text);
    const auto find = [&](int p) -> const SpellingError* {
        for (const SpellingError& c : candidates) {
            if (c.start <= p && p < c.start + c.length)
                return &c;
        }
        return nullptr;
    };
    if (const SpellingError* found = find(position))
        return *found;
    if (position > 0 && position == text.size()) {
        if (const SpellingError* found = find(position - 1))
            return *found;
    }
    return SpellingError{};
}

QMenu* spellingMenu(QWidget* widget, QMenu* menu)
{
    if (!menu)
        return menu;
    QWidget* window = widget;
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (QGraphicsProxyWidget* proxy = w->graphicsProxyWidget()) {
            QGraphicsScene* scene = proxy->scene();
            if (scene && !scene->views().isEmpty())
                window = scene->views().first()->window();
            break;
        }
    }
    if (QGraphicsProxyWidget* own = menu->graphicsProxyWidget()) {
        own->setWidget(nullptr);
        delete own;
    }
    menu->setParent(window, menu->windowFlags());
    menu->setFont(QApplication::font("QMenu"));
    menu->setObjectName(QStringLiteral("spellingContextMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (window != widget && widget)
        QObject::connect(widget, &QObject::destroyed, menu, &QObject::deleteLater);
    return menu;
}

QPoint spellingKeyboardPosition(QWidget* widget, QWidget* viewport)
{
    QInputMethodQueryEvent query(Qt::ImCursorRectangle);
    QCoreApplication::sendEvent(widget, &query);
    const QRectF rect = query.value(Qt::ImCursorRectangle).toRectF();
    const QPoint corner(roundedClamped(rect.left()), roundedClamped(rect.bottom()));
    return (viewport ? viewport : widget)->mapToGlobal(corner);
}

// ---------------------------------------------------------------------------------

SpellingHighlighter::SpellingHighlighter(QTextDocument* document) : QSyntaxHighlighter(document)
{
    connect(SpellChecker::instance(), &SpellChecker::changed, this,
            &QSyntaxHighlighter::rehighlight);
}

void SpellingHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
    format.setUnderlineColor(spellingErrorColor());
    const QList<SpellingError> found = SpellChecker::instance()->errors(text);
    for (const SpellingError& e : found)
        setFormat(e.start, e.length, format);
}

SpellingMenuFilter::SpellingMenuFilter(QPlainTextEdit* edit,
                                       const SpellCursorFunction& cursorFunction)
    : QObject(edit), m_plain(edit), m_cursorFunction(cursorFunction)
{}

SpellingMenuFilter::SpellingMenuFilter(QTextEdit* edit) : QObject(edit), m_rich(edit) {}

bool SpellingMenuFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ContextMenu)
        return false;
    auto* menuEvent = static_cast<QContextMenuEvent*>(event);
    if (m_plain)
        return handleContextMenu(m_plain.data(), watched, menuEvent, m_cursorFunction);
    if (m_rich)
        return handleContextMenu(m_rich.data(), watched, menuEvent, SpellCursorFunction());
    return false;
}

namespace {

template <typename Edit>
void attach(Edit* edit, SpellingMenuFilter* filter)
{
    edit->setProperty("cvqSpellCheck", true);
    new SpellingHighlighter(edit->document());
    edit->viewport()->installEventFilter(filter);
    edit->installEventFilter(filter);
    QPointer<QWidget> viewport = edit->viewport();
    QObject::connect(SpellChecker::instance(), &SpellChecker::changed, edit, [viewport]() {
        if (viewport)
            viewport->update();
    });
}

} // namespace

void attachSpellCheck(QPlainTextEdit* edit, const SpellCursorFunction& cursorFunction)
{
    if (!edit || edit->property("cvqSpellCheck").toBool())
        return;
    attach(edit, new SpellingMenuFilter(edit, cursorFunction));
}

void attachSpellCheck(QTextEdit* edit)
{
    if (!edit || edit->property("cvqSpellCheck").toBool())
        return;
    attach(edit, new SpellingMenuFilter(edit));
}

// ---------------------------------------------------------------------------------

SpellCheckLineEdit::SpellCheckLineEdit(QWidget* parent) : QLineEdit(parent)
{
    connectChecker();
}

SpellCheckLineEdit::SpellCheckLineEdit(const QString& text, QWidget* parent)
    : QLineEdit(text, parent)
{
    connectChecker();
}

void SpellCheckLineEdit::connectChecker()
{
    setProperty("cvqSpellCheck", true);
    connect(SpellChecker::instance(), &SpellChecker::changed, this, qOverload<>(&QWidget::update));
}

void SpellCheckLineEdit::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (isReadOnly() || !isEnabled() || echoMode() != QLineEdit::Normal)
        return;
    const QList<SpellingError> found = SpellChecker::instance()->errors(text());
    if (found.isEmpty())
        return;
    QTextLayout layout(displayText(), font());
    QTextOption option;
    option.setTextDirection(layoutDirection());
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return;
    const QRect caret = cursorRect();
    const double offset = caret.left() + 1 - line.cursorToX(cursorPosition());
    const QFontMetricsF metrics(font());
    QStyleOptionFrame frame;
    initStyleOption(&frame);
    const QMargins margins = textMargins();
    const QRect contents =
        style()
            ->subElementRect(QStyle::SE_LineEditContents, &frame, this)
            .adjusted(margins.left(), margins.top(), -margins.right(), -margins.bottom());
    const double y =
        std::min(double(caret.center().y()) - metrics.height() / 2.0 + metrics.ascent() + 2.0,
                 double(contents.bottom() - 1));
    QPainter painter(this);
    painter.setClipRect(contents.adjusted(1, 0, -1, 0));
    painter.setPen(spellingMarkPen());
    for (const SpellingError& e : found) {
        painter.drawLine(QPointF(offset + line.cursorToX(e.start), y),
                         QPointF(offset + line.cursorToX(e.start + e.length), y));
    }
}

void SpellCheckLineEdit::contextMenuEvent(QContextMenuEvent* event)
{
    if (isReadOnly() || !isEnabled() || echoMode() != QLineEdit::Normal) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    const bool keyboard = event->reason() == QContextMenuEvent::Keyboard;
    const int position = keyboard ? cursorPosition() : cursorPositionAt(event->pos());
    const SpellingError word = wordAt(text(), position);
    QPointer<QLineEdit> guarded(this);
    const ReplaceCallback replace = [guarded, word](const QString& suggestion) {
        if (!guarded || guarded->isReadOnly())
            return;
        if (guarded->text().mid(word.start, word.length) != word.word)
            return;
        guarded->setSelection(word.start, word.length);
        guarded->insert(suggestion);
    };
    QMenu* menu = buildSpellingMenu(this, createStandardContextMenu(), word, replace);
    menu->popup(keyboard ? mapToGlobal(cursorRect().bottomLeft()) : event->globalPos());
    event->accept();
}

// ---------------------------------------------------------------------------------

void paintCadSpelling(QPainter& painter, const QString& text,
                      const QList<CadPaperText::CursorLine>& lines)
{
    const QList<SpellingError> found = SpellChecker::instance()->errors(text);
    if (found.isEmpty())
        return;
    painter.save();
    QPen pen = spellingMarkPen();
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (const CadPaperText::CursorLine& line : lines) {
        const int count = int(line.pens.size());
        if (count < 2)
            continue;
        for (const SpellingError& e : found) {
            const int lo = std::max(e.start, line.sourceStart);
            const int hi = std::min(e.start + e.length, line.sourceStart + count - 1);
            if (lo >= hi)
                continue;
            const double y = line.top + 1.14 * line.height;
            painter.drawLine(QPointF(line.pens[lo - line.sourceStart], y),
                             QPointF(line.pens[hi - line.sourceStart], y));
        }
    }
    painter.restore();
}

} // namespace Corva::Ui
