#pragma once

#include <QList>
#include <QPointF>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace Corva {

// The number tokens of a text ("E 512,678 N 876.1" -> "512.678", "876.1"): signed decimal
// numbers with a point or a comma, commas turned into points, each checked to parse.
QStringList cadNumericTokensFromText(const QString& text);
// Fixed-point text without trailing zeros or a trailing point (12.50000000 -> 12.5).
QString cadCompactNumber(double value, int decimals);
// The keyboard nudge vector: rescaled to `step` in step mode (a zero delta stays zero).
QPointF cadNudgeDelta(const QPointF& delta, bool stepMode, double step);

// Typed lengths, angles and coordinates of a drawing tool: the active field, its text, the
// committed values and the rule that turns them into the typed point. Fields: 0 length (or X
// without an anchor), 1 angle in degrees (or Y), 2 absolute X, 3 absolute Y. Angles count
// counter-clockwise from +X. A plain value: the canvas fills the tool context on each call.
class CadNumericInput
{
public:
    // What the running tool tells the buffer (DrawingCanvas::ToolMode values).
    struct ToolContext
    {
        int toolMode = 0;
        // Points the tool has picked; the anchor is `anchor` when set.
        int pickedCount = 0;
        std::optional<QPointF> anchor;
        std::optional<QPointF> firstPicked;
        QPointF cursor;
        // The cursor constrained by relative ortho, when that applies.
        std::optional<QPointF> orthoCursor;
        bool orthoOrShift = false;
        // Supports picked by a circle construction (tangent-tangent-radius needs two before a
        // radius is checked).
        int circleSupports = 0;
    };

    // Only these tools take typed digits.
    static bool isNumericInputTool(int toolMode);

    int field() const { return m_field; }
    const QString& text() const { return m_text; }
    std::optional<double> committedX() const { return m_x; }
    std::optional<QPointF> committedPoint() const { return m_point; }
    std::optional<double> committedDistance() const { return m_distance; }
    std::optional<double> committedAngle() const { return m_angle; }
    // The message a refused commit left (the radius rule of circle constructions).
    const QString& message() const { return m_message; }

    static int fieldCount(const ToolContext& tool);
    static bool field2IsAngle(const ToolContext& tool);
    // The field after (or before) `field` among `count` fields; from -1 the first (or last).
    static int nextField(int field, int count, bool forward);

    // A typed character: digits, ',' (stored as '.'), '-' and '.' open field 0 and append;
    // false for anything else (the key goes on) or a tool without numeric input.
    bool typeCharacter(const ToolContext& tool, QChar c);
    // Tab (forward) or Shift+Tab: commits, then moves to the next field; false when refused.
    bool tab(const ToolContext& tool, bool forward);
    void backspace();
    void deleteText();
    // Commits the active field's text; false when it is not a usable number.
    bool commit(const ToolContext& tool, QPointF* cursorOut = nullptr);
    // The typed point for the current text and committed values.
    QPointF computePosition(const ToolContext& tool) const;

    // Enter, Return or a click with typed input open: the point the tool receives, or nothing
    // (the input only moved to the length field, or a commit was refused). `consumed` tells
    // whether the key stays here.
    struct EnterResult
    {
        std::optional<QPointF> point;
        bool consumed = false;
    };
    EnterResult enter(const ToolContext& tool);

    bool paste(const QString& clipboard);
    // The clipboard text of copy; with `cut` the text is emptied (or the input ended).
    QString copy(const ToolContext& tool, bool cut);
    // Text typed in the floating editor for the active numeric field.
    void setText(const QString& text) { m_text = QString(text).replace(QLatin1Char(','), QLatin1Char('.')); }
    void clear();

private:
    int m_field = -1;
    QString m_text;
    std::optional<double> m_x;
    std::optional<QPointF> m_point;
    std::optional<double> m_distance;
    std::optional<double> m_angle;
    QString m_message;
};

} // namespace Corva
