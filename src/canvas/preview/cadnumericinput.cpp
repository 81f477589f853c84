#include "canvas/preview/cadnumericinput.h"

#include "canvas/input/canvastoolmode.h"

#include <QLocale>
#include <QObject>
#include <QRegularExpression>

#include <cmath>

namespace Corva {

namespace {


constexpr double kDegree = 3.141592653589793 / 180.0;

bool isCircleConstruction(int mode)
{
    return mode >= toInt(CanvasToolMode::CircleCenterDiameter) && mode <= toInt(CanvasToolMode::SquareCenterRadius);
}

// Tools with a list of picked points (their field count grows once a point is picked).
bool hasPickedList(int mode)
{
    switch (mode) {
    case toInt(CanvasToolMode::BaseLine):
    case toInt(CanvasToolMode::BasePolygon):
    case toInt(CanvasToolMode::BasePolyline):
    case toInt(CanvasToolMode::Leader):
    case toInt(CanvasToolMode::CircleRadius):
    case toInt(CanvasToolMode::CircleDiameter):
    case toInt(CanvasToolMode::Square):
    case toInt(CanvasToolMode::Rectangle):
    case toInt(CanvasToolMode::Arc3Points):
    case toInt(CanvasToolMode::Spline):
    case toInt(CanvasToolMode::Ellipse):
    case toInt(CanvasToolMode::Hatch):
    case toInt(CanvasToolMode::Dimension):
    case toInt(CanvasToolMode::RoadCrossSection):
        return true;
    default:
        return isCircleConstruction(mode);
    }
}

std::optional<double> parseValue(const QString& text)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

QPointF polar(const QPointF& origin, double length, double radians)
{
    return origin + length * QPointF(std::cos(radians), std::sin(radians));
}

} // namespace

QStringList cadNumericTokensFromText(const QString& text)
{
    static const QRegularExpression number(
        QStringLiteral("[+-]?(?:\\d+(?:[\\.,]\\d+)?|[\\.,]\\d+)"));
    QStringList tokens;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) {
        return tokens;
    }
    QRegularExpressionMatchIterator it = number.globalMatch(trimmed);
    while (it.hasNext()) {
        QString token = it.next().captured(0).trimmed();
        token.replace(QLatin1Char(','), QLatin1Char('.'));
        if (parseValue(token)) {
            tokens.append(token);
        }
    }
    return tokens;
}

QString cadCompactNumber(double value, int decimals)
{
    QString text = QString::number(value, 'f', std::max(0, decimals));
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0'))) {
            text.chop(1);
        }
        if (text.endsWith(QLatin1Char('.'))) {
            text.chop(1);
        }
    }
    return text;
}

QPointF cadNudgeDelta(const QPointF& delta, bool stepMode, double step)
{
    if (!stepMode || !(step > 0.0)) {
        return delta;
    }
    const double length = std::hypot(delta.x(), delta.y());
    if (!(length > 0.0)) {
        return QPointF(0, 0);
    }
    return delta * (step / length);
}

bool CadNumericInput::isNumericInputTool(int mode)
{
    return (mode >= toInt(CanvasToolMode::BaseLine) && mode <= toInt(CanvasToolMode::Ellipse)) || mode == toInt(CanvasToolMode::Hatch) ||
           mode == toInt(CanvasToolMode::RoadCrossSection) || mode == toInt(CanvasToolMode::Leader) || isCircleConstruction(mode);
}

int CadNumericInput::fieldCount(const ToolContext& tool)
{
    const int mode = tool.toolMode;
    if (mode == toInt(CanvasToolMode::CadText) || mode == toInt(CanvasToolMode::Point)) {
        return 2;
    }
    if (hasPickedList(mode)) {
        if (tool.pickedCount <= 0) {
            return 2;
        }
        switch (mode) {
        case toInt(CanvasToolMode::CircleRadius):
        case toInt(CanvasToolMode::CircleDiameter):
        case toInt(CanvasToolMode::Square):
        case toInt(CanvasToolMode::Ellipse):
        case toInt(CanvasToolMode::CircleCenterDiameter):
        case toInt(CanvasToolMode::CircleTtr):
        case toInt(CanvasToolMode::CircleTtt):
            return 3;
        default:
            return 4;
        }
    }
    return 4;
}

bool CadNumericInput::field2IsAngle(const ToolContext& tool)
{
    return tool.anchor.has_value() && tool.toolMode != toInt(CanvasToolMode::Rectangle) && fieldCount(tool) == 4;
}

int CadNumericInput::nextField(int field, int count, bool forward)
{
    QList<int> order;
    if (count <= 2) {
        order = {0, 1};
        if (field == 2 || field == 3) {
            field -= 2;
        }
    } else if (count == 3) {
        order = {0, 2, 3};
        if (field == 1) {
            field = 0;
        }
    } else {
        order = {0, 1, 2, 3};
    }
    const qsizetype at = order.indexOf(field);
    if (at < 0) {
        return forward ? order.constFirst() : order.constLast();
    }
    const qsizetype n = order.size();
    return order.at((at + (forward ? 1 : n - 1)) % n);
}

bool CadNumericInput::typeCharacter(const ToolContext& tool, QChar c)
{
    if (!isNumericInputTool(tool.toolMode)) {
        return false;
    }
    const bool digit = c.category() == QChar::Number_DecimalDigit;
    if (!digit && c != QLatin1Char(',') && c != QLatin1Char('-') && c != QLatin1Char('.')) {
        return false;
    }
    if (m_field < 0) {
        m_field = 0;
    }
    if (digit && (c < QLatin1Char('0') || c > QLatin1Char('9'))) {
        // Other decimal digits (Arabic-Indic and the like) are stored as their ASCII value.
        m_text.append(QChar(u'0' + c.digitValue()));
    } else {
        m_text.append(c == QLatin1Char(',') ? QLatin1Char('.') : c);
    }
    return true;
}

bool CadNumericInput::tab(const ToolContext& tool, bool forward)
{
    if (!commit(tool)) {
        return false;
    }
    const int old = m_field;
    m_field = nextField(old, fieldCount(tool), forward);
    m_text.clear();
    if (forward && old == 1 && m_angle && !m_distance && field2IsAngle(tool)) {
        m_field = 0;
    }
    return true;
}

void CadNumericInput::backspace()
{
    if (m_text.isEmpty()) {
        clear();
        return;
    }
    m_text.chop(1);
}

void CadNumericInput::deleteText()
{
    if (m_text.isEmpty()) {
        clear();
        return;
    }
    m_text.clear();
}

QPointF CadNumericInput::computePosition(const ToolContext& tool) const
{
    QPointF base = m_point ? *m_point : tool.orthoCursor.value_or(tool.cursor);
    if (tool.toolMode == toInt(CanvasToolMode::SquareCenterRadius) && tool.firstPicked && !m_point &&
        tool.orthoOrShift) {
        const QPointF first = *tool.firstPicked;
        if (std::abs(base.x() - first.x()) < std::abs(base.y() - first.y())) {
            base.setX(first.x());
        } else {
            base.setY(first.y());
        }
    }
    const std::optional<double> parsed = parseValue(m_text);
    if (!parsed) {
        return base;
    }
    const double value = *parsed;
    const double rememberedX = m_x.value_or(base.x());
    if (tool.anchor) {
        const QPointF a = *tool.anchor;
        const QPointF d = base - a;
        const double theta = std::atan2(d.y(), d.x());
        const double r = std::hypot(d.x(), d.y());
        if (field2IsAngle(tool)) {
            switch (m_field) {
            case 0:
                return polar(a, value, m_angle ? *m_angle * kDegree : theta);
            case 1:
                return m_distance ? polar(a, *m_distance, value * kDegree) : base;
            case 2:
                return QPointF(value, base.y());
            case 3:
                return QPointF(rememberedX, value);
            default:
                return base;
            }
        }
        switch (m_field) {
        case 0:
            if (tool.toolMode == toInt(CanvasToolMode::Square)) {
                if (value <= 1e-9) {
                    return a;
                }
                return QPointF(a.x() + (base.x() < a.x() ? -value : value),
                               a.y() + (base.y() < a.y() ? -value : value));
            }
            if (tool.toolMode == toInt(CanvasToolMode::Rectangle)) {
                return QPointF(a.x() + value, base.y());
            }
            return polar(a, value, theta);
        case 1:
            if (tool.toolMode == toInt(CanvasToolMode::Rectangle)) {
                return QPointF(base.x(), a.y() + value);
            }
            return polar(a, r, value * kDegree);
        case 2:
            return QPointF(value, base.y());
        case 3:
            return QPointF(rememberedX, value);
        default:
            return base;
        }
    }
    switch (m_field) {
    case 0:
    case 2:
        return QPointF(value, base.y());
    case 1:
    case 3:
        return QPointF(rememberedX, value);
    default:
        return base;
    }
}

bool CadNumericInput::commit(const ToolContext& tool, QPointF* cursorOut)
{
    if (m_field < 0 || m_text.trimmed().isEmpty()) {
        return true;
    }
    const std::optional<double> parsed = parseValue(m_text);
    if (!parsed) {
        return false;
    }
    const double value = *parsed;
    const int mode = tool.toolMode;
    if (m_field == 0 && tool.pickedCount > 0 && value <= 0.0 &&
        (mode == toInt(CanvasToolMode::CircleCenterDiameter) || mode == toInt(CanvasToolMode::SquareCenterRadius) ||
         (mode == toInt(CanvasToolMode::CircleTtr) && tool.circleSupports >= 2))) {
        m_message = QObject::tr("El radio o diámetro debe ser mayor que cero.");
        return false;
    }
    if (field2IsAngle(tool)) {
        if (m_field == 1) {
            m_angle = value;
            if (!m_distance) {
                m_point.reset();
                return true;
            }
        } else if (m_field == 0) {
            m_distance = value;
        }
    }
    const QPointF p = computePosition(tool);
    m_point = p;
    if (cursorOut) {
        *cursorOut = p;
    }
    if (tool.anchor) {
        if (m_field == 2) {
            m_x = value;
        } else if (m_field == 3) {
            m_x.reset();
        }
    } else if (m_field == 0 || m_field == 2) {
        m_x = value;
    } else if (m_field == 1 || m_field == 3) {
        m_x.reset();
    }
    return true;
}

CadNumericInput::EnterResult CadNumericInput::enter(const ToolContext& tool)
{
    EnterResult result;
    if (m_field < 0) {
        return result;
    }
    const bool angleFirst = field2IsAngle(tool) && !m_distance;
    if (angleFirst && m_field == 1 && !m_text.trimmed().isEmpty()) {
        result.consumed = true;
        if (commit(tool)) {
            m_field = 0;
            m_text.clear();
        }
        return result;
    }
    if (angleFirst && m_angle) {
        // The length is still due: the input moves to it and no point is placed.
        result.consumed = true;
        m_field = 0;
        m_text.clear();
        return result;
    }
    if (!m_text.trimmed().isEmpty()) {
        result.consumed = true;
        if (!commit(tool)) {
            return result;
        }
        result.point = m_point ? *m_point : computePosition(tool);
        clear();
        return result;
    }
    if (m_point) {
        result.consumed = true;
        result.point = *m_point;
        clear();
    }
    return result;
}

bool CadNumericInput::paste(const QString& clipboard)
{
    const QStringList tokens = cadNumericTokensFromText(clipboard);
    if (tokens.isEmpty()) {
        return false;
    }
    if (tokens.size() == 1) {
        if (m_field < 0) {
            m_field = 0;
        }
        if (m_field == 2 || m_field == 3) {
            m_distance.reset();
            m_angle.reset();
        }
        m_text = tokens.constFirst();
        m_point.reset();
        return true;
    }
    const std::optional<double> x = parseValue(tokens.at(0));
    const std::optional<double> y = parseValue(tokens.at(1));
    if (!x || !y) {
        return false;
    }
    m_x = *x;
    m_field = 3;
    m_text = cadCompactNumber(*y, 8);
    m_point.reset();
    m_distance.reset();
    m_angle.reset();
    return true;
}

QString CadNumericInput::copy(const ToolContext& tool, bool cut)
{
    QString clip;
    if (!m_text.isEmpty()) {
        clip = m_text;
    } else {
        const QPointF p = m_point.value_or(tool.cursor);
        clip = QStringLiteral("%1, %2").arg(cadCompactNumber(p.x(), 8), cadCompactNumber(p.y(), 8));
    }
    if (cut) {
        if (m_text.isEmpty()) {
            clear();
        } else {
            m_text.clear();
        }
    }
    return clip;
}

void CadNumericInput::clear()
{
    m_field = -1;
    m_text = QString();
    m_x.reset();
    m_point.reset();
    m_distance.reset();
    m_angle.reset();
}

} // namespace Corva
