#include "canvas/input/keychain.h"

#include "canvas/preview/cadnumericinput.h"

#include <QRegularExpression>

#include <array>
#include <cmath>

namespace Corva {

namespace {

// The grid step a nudge snaps to: 50 world units, 250 when zoomed out below 0.2 px per unit,
// none below 0.04.
double nudgeGridStep(double viewScale)
{
    if (viewScale < 0.04)
        return 0.0;
    return viewScale < 0.2 ? 250.0 : 50.0;
}

} // namespace

namespace {

using M = CanvasToolMode;
using A = KeyAction;
using Ctx = KeyContext;

bool isReturn(const Ctx& c) { return c.key == Qt::Key_Return || c.key == Qt::Key_Enter; }
bool isEscape(const Ctx& c) { return c.key == Qt::Key_Escape; }
bool cmdOrCtrl(const Ctx& c) { return c.modifiers & (Qt::ControlModifier | Qt::MetaModifier); }
bool alt(const Ctx& c) { return c.modifiers & Qt::AltModifier; }

bool claim(Ctx& c, bool repaint = true)
{
    if (repaint)
        c.act(A::Repaint);
    return true;
}

bool isTypedCoordinateTool(M t)
{
    const int v = int(t);
    return (v >= int(M::BaseLine) && v <= int(M::Ellipse)) || t == M::Hatch || t == M::RoadCrossSection
           || t == M::Leader || (v >= int(M::CircleCenterDiameter) && v <= int(M::SquareCenterRadius));
}

bool isDigitText(const QString& t)
{
    return t.size() == 1 && t.at(0).isDigit();
}

// 1. Escape: raster reference, raster identify, survey label drag.
bool escapeEarly(Ctx& c)
{
    if (!isEscape(c))
        return false;
    bool did = false;
    if (c.state.manualReferenceSelected) {
        c.act(A::DeselectManualReference);
        c.act(A::SetTool, int(M::Select));
        did = true;
    } else if (c.state.tool == M::RasterIdentify) {
        c.act(A::SetTool, int(M::Select));
        did = true;
    }
    if (c.state.surveyLabelDragRunning) {
        c.act(A::CancelSurveyLabelDrag);
        did = true;
    }
    return did && claim(c);
}

// 2. Polyline grip and label drags.
bool gripEscape(Ctx& c)
{
    if (!isEscape(c))
        return false;
    if (c.state.polylineGripEditing && c.state.polylineGripDragStarted) {
        c.act(A::CancelPolylineGripDrag);
        return claim(c);
    }
    if (c.state.polylineLabelDragRunning) {
        c.act(A::CancelPolylineLabelDrag);
        return claim(c);
    }
    return false;
}

// 3. Urban-layout gestures.
bool lotizacionKeys(Ctx& c)
{
    const bool finishing = isEscape(c) || isReturn(c);
    if (c.state.roadBendRunning && finishing) {
        c.act(A::FinishRoadBend, -1, 0, !isEscape(c));
        return claim(c);
    }
    if (c.state.blockPickWaiting && isEscape(c)) {
        c.act(A::EndBlockPick);
        return claim(c);
    }
    if (c.state.blockRotationRunning && finishing) {
        c.act(A::FinishBlockRotation, -1, 0, !isEscape(c));
        return claim(c);
    }
    return false;
}

// 4. The numeric-input editor.
bool numericEditor(Ctx& c)
{
    if (!c.state.numericEditorClaims)
        return false;
    c.act(A::NumericEditorClaimed);
    return claim(c);
}

// 5. Space types a space into a command that takes one, else acts as Return.
bool spaceKey(Ctx& c)
{
    if (c.key != Qt::Key_Space || cmdOrCtrl(c) || c.state.inlineEditOpen || alt(c))
        return false;
    const bool commandTool = c.state.tool == M::Select || c.state.tool == M::Pan;
    if (c.state.commandBubbleShowing && c.state.spaceAllowedInCommand && commandTool) {
        c.act(A::CommandKey, -1, 0, false, QStringLiteral(" "));
        return true;
    }
    if (c.depth > 0)
        return false;
    Ctx asReturn = c;
    asReturn.key = Qt::Key_Return;
    asReturn.text = QStringLiteral("\r");
    asReturn.depth = c.depth + 1;
    asReturn.actions.clear();
    runKeyChain(asReturn);
    c.state = asReturn.state;
    c.actions += asReturn.actions;
    return true;
}

// 6. Command bubble navigation keys.
bool commandBubble(Ctx& c)
{
    const bool commandTool = c.state.tool == M::Select || c.state.tool == M::Pan;
    if (!c.state.commandBubbleShowing || !commandTool || c.state.inlineEditOpen || cmdOrCtrl(c) || alt(c))
        return false;
    QString t;
    switch (c.key) {
    case Qt::Key_Escape: t = QString(QChar(0x1b)); break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: t = QStringLiteral("\t"); break;
    case Qt::Key_Up: t = QString(QChar(0x1e)); break;
    case Qt::Key_Down: t = QString(QChar(0x1f)); break;
    default: return false;
    }
    c.act(A::CommandKey, -1, 0, false, t);
    return true;
}

// 7. Shift swaps trim and extend while held (never claims).
bool trimShift(Ctx& c)
{
    if ((c.state.tool == M::Trim || c.state.tool == M::Extend) && c.key == Qt::Key_Shift && !c.autoRepeat) {
        c.state.shiftHeld = true;
        c.act(A::RefreshTrimHover);
        c.act(A::Repaint);
    }
    return false;
}

// 8. Fillet and chamfer keys.
bool filletKeys(Ctx& c)
{
    if ((c.state.tool != M::Fillet && c.state.tool != M::Chamfer) || !c.state.filletActive || cmdOrCtrl(c) || alt(c))
        return false;
    if (c.key == Qt::Key_Down) {
        if (c.state.filletHasOptions)
            c.act(A::FilletMenu);
    } else if (c.key == Qt::Key_Shift) {
        c.act(A::FilletPreview);
        c.act(A::Repaint);
    } else {
        c.act(A::FilletKey, c.key, 0, false, c.text);
    }
    return true;
}

// 9. Match properties and break at point.
bool pickToolKeys(Ctx& c)
{
    const M t = c.state.tool;
    if (t != M::MatchProperties && t != M::BreakAtPoint)
        return false;
    if (isEscape(c) || isReturn(c)) {
        c.act(A::SetTool, int(M::Select));
        return true;
    }
    if (t == M::MatchProperties && (c.key == Qt::Key_P || c.key == Qt::Key_S) && !cmdOrCtrl(c) && !alt(c)) {
        c.act(A::MatchPropertiesSettings);
        return true;
    }
    return false;
}

// 10. Leader: Backspace takes back the last point.
bool leaderBackspace(Ctx& c)
{
    if (c.state.tool != M::Leader || c.key != Qt::Key_Backspace || c.state.cadField >= 0)
        return false;
    if (c.state.leaderPoints > 0)
        c.act(A::RemoveLastLeaderPoint);
    return claim(c);
}

// 11. Rotate: Return applies the typed or previewed angle.
bool rotateReturn(Ctx& c)
{
    if (c.state.tool != M::Rotate || !isReturn(c) || !c.state.rotateBaseChosen)
        return false;
    double angle = c.state.rotatePreviewAngle;
    if (!c.state.rotateAngleText.trimmed().isEmpty()) {
        bool ok = false;
        angle = QString(c.state.rotateAngleText).replace(QLatin1Char(','), QLatin1Char('.')).trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(angle))
            angle = 0.0;
    }
    c.act(A::RotateRequested, -1, angle);
    c.act(A::SetTool, int(M::Select));
    return claim(c);
}

// 12. Contour label guide.
bool contourGuide(Ctx& c)
{
    if (c.state.tool != M::ContourLabelGuide)
        return false;
    if (isEscape(c))
        c.act(A::ContourGuide, 0);
    else if (isReturn(c))
        c.act(A::ContourGuide, 1);
    else if (c.key == Qt::Key_Backspace)
        c.act(A::ContourGuide, 2);
    else
        return false;
    return claim(c);
}

// 13. Escape ends an area pick.
bool escapeAreaPick(Ctx& c)
{
    if (!isEscape(c) || (!c.state.terrainAreaPick && !c.state.aiAreaPick))
        return false;
    c.act(A::CancelAreaPick, c.state.terrainAreaPick ? 0 : 1);
    return claim(c);
}

// 14. Escape cancels the first running edit preview.
bool escapePreview(Ctx& c)
{
    if (!isEscape(c) || c.state.tool == M::RasterPlacement || c.state.tool == M::RasterAlignment)
        return false;
    const KeyState& s = c.state;
    const int which = s.vertexMovePreview ? 0 : s.segmentMovePreview ? 1 : s.segmentArcPreview ? 2 : s.insertVertexPreview ? 3 : -1;
    if (which < 0)
        return false;
    c.act(A::CancelPreview, which);
    return claim(c);
}

// 15. Raster placement and alignment.
bool rasterKeys(Ctx& c)
{
    const M t = c.state.tool;
    if (t != M::RasterPlacement && t != M::RasterAlignment)
        return false;
    if (isEscape(c)) {
        c.act(A::CancelCurrentTool);
        c.act(A::RasterMessage, 2500, 0, false,
              t == M::RasterPlacement ? QStringLiteral("Inserción de imagen cancelada")
                                      : QStringLiteral("Alineación de imagen cancelada"));
        return claim(c);
    }
    if (t != M::RasterAlignment)
        return false;
    if (isReturn(c)) {
        c.act(A::FinishRasterAlignment);
        return claim(c);
    }
    if (c.key == Qt::Key_Backspace || c.key == Qt::Key_Delete) {
        if (c.state.rasterPendingSource) {
            c.state.rasterPendingSource = false;
            c.act(A::DropRasterPending);
            c.act(A::RasterMessage, 2500, 0, false, QStringLiteral("Punto de imagen pendiente descartado"));
        } else if (c.state.rasterAnchors > 0) {
            --c.state.rasterAnchors;
            c.act(A::RemoveRasterAnchor);
            c.act(A::RasterMessage, 2500, 0, false,
                  QStringLiteral("Última ancla eliminada; quedan %1").arg(c.state.rasterAnchors));
        }
        return claim(c);
    }
    return false;
}

// 16. Escape drops every urban-layout drag.
bool lotizacionDragEscape(Ctx& c)
{
    if (!isEscape(c) || !c.state.lotizacionDragRunning)
        return false;
    c.act(A::ResetLotizacionDrags);
    return claim(c);
}

void restartOffsetTyping(Ctx& c, const QString& text)
{
    c.state.offsetText = QString(text).replace(QLatin1Char(','), QLatin1Char('.'));
    c.state.offsetStage = 0;
    c.act(A::OffsetRestarted);
    c.act(A::Repaint);
}

// 17. Offset while picking the side: typing restarts the distance.
bool offsetSide(Ctx& c)
{
    if (c.state.tool != M::Offset || c.state.offsetStage != 1)
        return false;
    if (c.paste) {
        const QString token = firstNumericToken(c.state.clipboardText);
        if (token.isEmpty())
            return false;
        restartOffsetTyping(c, token);
    } else if (c.key == Qt::Key_Backspace) {
        restartOffsetTyping(c, compactDistanceText(c.state.offsetDistance).chopped(1));
    } else if (c.key == Qt::Key_Delete) {
        restartOffsetTyping(c, QString());
    } else if (isDigitText(c.text)) {
        restartOffsetTyping(c, QString::number(c.text.at(0).digitValue()));
    } else if (c.text == QLatin1String(".") || c.text == QLatin1String(",")) {
        restartOffsetTyping(c, QStringLiteral("0."));
    } else {
        return false;
    }
    return true;
}

// 18. Offset distance typing.
bool offsetTyping(Ctx& c)
{
    if (c.state.tool != M::Offset || c.state.offsetStage != 0)
        return false;
    QString& t = c.state.offsetText;
    if (isEscape(c)) {
        c.act(A::CommandKey, -1, 0, false, QString(QChar(0x1b)));
        c.act(A::CancelCurrentTool);
        return true;
    }
    if (c.paste) {
        t = firstNumericToken(c.state.clipboardText);
    } else if (isReturn(c)) {
        const QString typed = t.trimmed().replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = true;
        const double d = typed.isEmpty() ? c.state.offsetDistance : typed.toDouble(&ok);
        if (!ok || !std::isfinite(d) || !(d > 0.0))
            return true;
        c.state.offsetDistance = d;
        t.clear();
        c.state.offsetStage = 1;
        c.act(A::OffsetDistanceAccepted, -1, d);
    } else if (c.key == Qt::Key_Delete) {
        t.clear();
    } else if (c.key == Qt::Key_Backspace) {
        t.chop(1);
    } else if (isDigitText(c.text)) {
        t.append(QChar(u'0' + c.text.at(0).digitValue()));
    } else if (c.text == QLatin1String(".") || c.text == QLatin1String(",")) {
        if (!t.contains(QLatin1Char('.')))
            t.append(QLatin1Char('.'));
    } else if (c.text == QLatin1String("-")) {
        if (t.isEmpty())
            t.append(QLatin1Char('-'));
    } else {
        return true;
    }
    return claim(c);
}

void scalePreview(Ctx& c)
{
    double f = 0.0;
    if (parsePositiveNumber(c.state.scaleText, &f)) {
        c.state.scaleFactor = f;
        c.act(A::ScalePreview, -1, f);
    } else {
        c.act(A::ScalePreview, -1, 0.0);
    }
}

// 19. Scale factor typing.
bool scaleTyping(Ctx& c)
{
    if (c.state.tool != M::Scale || !c.state.scaleBaseChosen)
        return false;
    QString& t = c.state.scaleText;
    if (c.paste) {
        t = firstNumericToken(c.state.clipboardText);
        scalePreview(c);
    } else if (isReturn(c)) {
        double f = c.state.scaleFactor;
        if (!t.isEmpty() && !parsePositiveNumber(t, &f))
            return claim(c);
        c.act(A::ScaleRequested, -1, f);
        c.state.scaleFactor = 1.0;
        t.clear();
        c.act(A::SetTool, int(M::Select));
    } else if (c.key == Qt::Key_Delete) {
        t.clear();
        c.act(A::ScalePreview, -1, 0.0);
    } else if (c.key == Qt::Key_Backspace) {
        t.chop(1);
        scalePreview(c);
    } else if (isDigitText(c.text)) {
        t.append(QChar(u'0' + c.text.at(0).digitValue()));
        scalePreview(c);
    } else if (c.text == QLatin1String(".") || c.text == QLatin1String(",")) {
        if (!t.contains(QLatin1Char('.'))) {
            if (t.isEmpty())
                t = QStringLiteral("0");
            t.append(QLatin1Char('.'));
            scalePreview(c);
        }
    } else {
        return false;
    }
    return claim(c);
}

void alignNow(Ctx& c, bool scale)
{
    const bool allowed = c.state.alignSources > 1 && c.state.alignDestinations > 1;
    c.act(A::AlignRequested, -1, 0, scale && allowed);
    c.state.alignSources = c.state.alignDestinations = 0;
    c.state.alignQuestionOpen = false;
    c.state.alignAnswer.clear();
    c.act(A::SetTool, int(M::Select));
}

// 20. Align: the scale question and a one-pair alignment.
bool alignKeys(Ctx& c)
{
    if (c.state.tool != M::Align)
        return false;
    if (c.state.alignQuestionOpen) {
        QString& a = c.state.alignAnswer;
        if (isReturn(c)) {
            const QString answer = a.trimmed().toLower();
            alignNow(c, answer == QLatin1String("s") || answer == QLatin1String("y"));
        } else if (c.key == Qt::Key_Delete) {
            a.clear();
        } else if (c.key == Qt::Key_Backspace) {
            a.chop(1);
        } else if (QStringList{"s", "y", "n"}.contains(c.text.toLower())) {
            a = c.text;
        } else {
            return false;
        }
        return claim(c);
    }
    if (isReturn(c) && c.state.alignSources == 1 && c.state.alignDestinations == 1) {
        alignNow(c, false);
        return claim(c);
    }
    return false;
}

// 21. F2 (and Return outside typed-coordinate tools) edits the active project text in place.
bool textEditKeys(Ctx& c)
{
    if (cmdOrCtrl(c) || alt(c) || !c.state.projectTextActive || c.state.inlineEditOpen)
        return false;
    if (c.key == Qt::Key_F2 || (isReturn(c) && !isTypedCoordinateTool(c.state.tool))) {
        c.act(A::BeginInlineEdit);
        return true;
    }
    return false;
}

// 22. Typed coordinates of the drawing tools.
bool typedCoordinates(Ctx& c)
{
    if (!isTypedCoordinateTool(c.state.tool))
        return false;
    KeyState& s = c.state;
    if (isEscape(c)) {
        c.act(A::CommandKey, -1, 0, false, QString(QChar(0x1b)));
        if (s.tool == M::BasePolyline && s.toolPoints >= 2)
            c.act(A::FinishShape);
        else
            c.act(A::CancelCurrentTool);
        return true;
    }
    const QString& ch = c.text;
    if (!cmdOrCtrl(c) && ch.size() == 1
        && (ch.at(0).isDigit() || ch == QLatin1String(",") || ch == QLatin1String("-") || ch == QLatin1String("."))) {
        if (s.cadField < 0)
            s.cadField = 0;
        s.cadBuffer.append(ch == QLatin1String(",") ? QStringLiteral(".")
                                                    : ch.at(0).isDigit() ? QString(QChar(u'0' + ch.at(0).digitValue())) : ch);
        return claim(c);
    }
    if (c.key == Qt::Key_Tab || c.key == Qt::Key_Backtab) {
        if (s.cadField < 0)
            s.cadField = 0;
        c.act(A::CommitTypedField, s.cadField);
        return claim(c);
    }
    if (c.key == Qt::Key_Backspace) {
        if (!s.cadBuffer.isEmpty())
            s.cadBuffer.chop(1);
        else if (s.cadField >= 0)
            c.act(A::ClearTypedInput);
        return claim(c);
    }
    if (c.key == Qt::Key_Delete) {
        if (!s.cadBuffer.isEmpty())
            s.cadBuffer.clear();
        else
            c.act(A::ClearTypedInput);
        return claim(c);
    }
    if (isReturn(c) && s.cadField >= 0) {
        if (!s.cadBuffer.isEmpty())
            c.act(A::CommitTypedField, s.cadField);
        c.act(A::PlaceTypedPoint);
        return claim(c);
    }
    return false;
}

// 23. Return finishes the open shape of the tool.
bool returnFinish(Ctx& c)
{
    if (!isReturn(c))
        return false;
    switch (c.state.tool) {
    case M::BasePolygon:
        c.act(A::FinishPolygon);
        break;
    case M::BasePolyline:
    case M::Leader:
    case M::Spline:
    case M::Hatch:
    case M::NormalizeStartTrace:
    case M::NumberingTrace:
    case M::AssignmentTrace:
        c.act(A::FinishShape);
        break;
    case M::Measure:
        c.act(A::CancelCurrentTool);
        break;
    case M::Trim:
    case M::Extend:
        c.act(A::SetTool, int(M::Select));
        break;
    case M::Select:
    case M::Pan:
        if (c.state.inlineEditOpen)
            return true;
        c.act(A::CommandKey, -1, 0, false, QStringLiteral("\n"));
        return true;
    default:
        return true;
    }
    return claim(c);
}

// 24. Escape: cancel the fence stroke, the box gesture, the selection, or the tool.
bool escapePlain(Ctx& c)
{
    if (!isEscape(c))
        return false;
    c.act(A::CommandKey, -1, 0, false, QString(QChar(0x1b)));
    const M t = c.state.tool;
    if ((t == M::Trim || t == M::Extend) && c.state.trimFenceRunning) {
        const bool trim = (t == M::Trim) != c.state.shiftHeld;
        c.act(A::TrimStrokeCanceled, -1, 0, false,
              trim ? QStringLiteral("KTRIM: trazo cancelado") : QStringLiteral("KEXTEND: trazo cancelado"));
        return claim(c);
    }
    if (c.state.boxGestureRunning)
        c.act(A::CancelBoxGesture);
    if (t == M::Select && c.state.anythingSelected) {
        c.act(A::ClearSelection);
        return claim(c);
    }
    c.act(A::CancelCurrentTool);
    return true;
}

// 25. Everything else: the command entry in Select and Pan, arrow nudges in Select.
bool otherKeys(Ctx& c)
{
    const M t = c.state.tool;
    if ((t != M::Select && t != M::Pan) || c.state.inlineEditOpen)
        return true; // consumed without effect
    const bool arrow = c.key == Qt::Key_Left || c.key == Qt::Key_Right || c.key == Qt::Key_Up || c.key == Qt::Key_Down;
    if (t == M::Select && arrow && c.state.cadField < 0 && c.state.anythingSelected && cmdOrCtrl(c)
        && !(c.modifiers & (Qt::ShiftModifier | Qt::AltModifier))) {
        const double step = 2.0 / std::max(c.state.viewScale, 1e-9);
        QPointF d;
        switch (c.key) {
        case Qt::Key_Left: d = {-step, 0}; break;
        case Qt::Key_Right: d = {step, 0}; break;
        case Qt::Key_Up: d = {0, step}; break;
        default: d = {0, -step}; break;
        }
        d = cadNudgeDelta(d, c.state.snapToGrid, nudgeGridStep(c.state.viewScale));
        if (d != QPointF(0, 0)) {
            c.act(A::NudgeSelection, -1, 0, c.autoRepeat, {}, d);
            return true;
        }
    }
    if (c.key == Qt::Key_Backspace) {
        c.act(A::CommandKey, -1, 0, false, QString(QChar(0x08)));
        return true;
    }
    if (!c.text.isEmpty() && c.text.at(0).isPrint() && !cmdOrCtrl(c)) {
        c.act(A::CommandKey, -1, 0, false, c.text);
        return true;
    }
    c.act(A::PassOn);
    return true;
}

constexpr std::array<InputStage<Ctx>, 25> kStages{{
    {"escapeEarly", escapeEarly},
    {"gripEscape", gripEscape},
    {"lotizacionKeys", lotizacionKeys},
    {"numericEditor", numericEditor},
    {"spaceKey", spaceKey},
    {"commandBubble", commandBubble},
    {"trimShift", trimShift},
    {"filletKeys", filletKeys},
    {"pickToolKeys", pickToolKeys},
    {"leaderBackspace", leaderBackspace},
    {"rotateReturn", rotateReturn},
    {"contourGuide", contourGuide},
    {"escapeAreaPick", escapeAreaPick},
    {"escapePreview", escapePreview},
    {"rasterKeys", rasterKeys},
    {"lotizacionDragEscape", lotizacionDragEscape},
    {"offsetSide", offsetSide},
    {"offsetTyping", offsetTyping},
    {"scaleTyping", scaleTyping},
    {"alignKeys", alignKeys},
    {"textEditKeys", textEditKeys},
    {"typedCoordinates", typedCoordinates},
    {"returnFinish", returnFinish},
    {"escapePlain", escapePlain},
    {"otherKeys", otherKeys},
}};

} // namespace

std::span<const InputStage<KeyContext>> keyChainStages()
{
    return kStages;
}

int runKeyChain(KeyContext& context)
{
    return runInputChain(keyChainStages(), context);
}

bool parsePositiveNumber(const QString& text, double* out)
{
    bool ok = false;
    const double v = QString(text).trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(v) || !(v > 1e-9))
        return false;
    if (out)
        *out = v;
    return true;
}

QString firstNumericToken(const QString& text)
{
    static const QRegularExpression re(QStringLiteral("[-+]?\\d+(?:[.,]\\d*)?|[-+]?[.,]\\d+"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(0).replace(QLatin1Char(','), QLatin1Char('.')) : QString();
}

QString compactDistanceText(double value)
{
    QString s = QString::number(value, 'f', 6);
    while (s.contains(QLatin1Char('.')) && s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}


} // namespace Corva
