#pragma once

// The one real line edit per canvas that lies exactly over the painted value box of the field
// being typed during a drawing command. It holds the focus, shows caret and selection, filters
// characters and reports edits; every key press goes back to the canvas, which owns the typed
// value and decides what the key does.

#include "cad/commandui/drawinginput.h"

#include <QLineEdit>
#include <QMap>
#include <QPointer>

#include <functional>

namespace Corva {

class CadNumericInputEditor : public QLineEdit
{
    Q_OBJECT

public:
    CadNumericInputEditor(QWidget* parent, QWidget* canvas, std::function<void(const QString&)> onEdited,
                          std::function<void(QKeyEvent*)> onKey);
    ~CadNumericInputEditor() override;

    QPointer<QWidget> canvas;
    std::function<void(const QString&)> onEdited;
    std::function<void(QKeyEvent*)> onKey;
    int activeField = -1;
    CadNumericInputAnchor anchor;
    bool anchorSet = false;
    bool anchorFrozen = false;
    QRect pendingGeometry;
    QRectF panel;
    QMap<int, QRectF> fieldRects;
    QMap<int, QString> fieldValues;
    bool focusRequested = false;
    bool showScheduled = false;

    void present(int field, const QString& text, const QRectF& rect, const QString& accessibleName);
    void synchronize(int field, const QString& text);
    bool validForCommit();
    bool handleMousePress(const QPointF& pos, const std::function<bool()>& mayLeave,
                          const std::function<void(int, const QString&)>& activate);
    void resetSession(bool clearLayout);
    bool handleCanvasKey(QKeyEvent* event, int field, const QString& text);

    static bool editingKey(const QKeyEvent* event);
    static int nextField(int current, int fieldCount, bool backwards);
    static bool isCoordinatePaste();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showDeferred();
};

namespace CadCommandUi {

// Hands the layout of the last paint to the editor: shows it over the active value box, or hides it.
void presentInput(CadNumericInputEditor& editor, const DrawingInputLayout& layout, int activeField, const QString& text);

} // namespace CadCommandUi

} // namespace Corva
