#pragma once

namespace Corva {

// The tools of the model canvas, with the numbers that signals, settings and the command line
// use for them (DrawingCanvas::ToolMode carries the same values).
enum class CanvasToolMode : int {
    Select = 0,
    Pan = 1,
    InsertVertex = 2,
    MoveVertex = 3,
    DeleteVertex = 4,
    TinDeleteEdge = 5,
    TinAddEdge = 6,
    BaseLine = 7,
    BasePolygon = 8,
    BasePolyline = 9,
    CircleRadius = 10,
    CircleDiameter = 11,
    Square = 12,
    Rectangle = 13,
    CadText = 14,
    Point = 15,
    Arc3Points = 16,
    Spline = 17,
    Ellipse = 18,
    Offset = 19,
    ManualCut = 20,
    NormalizeStartTrace = 21,
    NumberingTrace = 22,
    AssignmentTrace = 23,
    ReferencePoint = 24,
    Hatch = 25,
    Boundary = 26,
    SupportPointCallout = 27,
    Measure = 28,
    Dimension = 29,
    RoadCrossSection = 30,
    Move = 31,
    Copy = 32,
    Rotate = 33,
    Scale = 34,
    Align = 35,
    Trim = 36,
    Extend = 37,
    RasterPlacement = 38,
    RasterAlignment = 39,
    ContourLabelGuide = 40,
    Leader = 41,
    BreakAtPoint = 42,
    CircleCenterDiameter = 43,
    Circle3Points = 44,
    CircleTtr = 45,
    CircleTtt = 46,
    SquareCenterRadius = 47,
    MatchProperties = 48,
    Fillet = 49,
    Chamfer = 50,
    RasterIdentify = 51,
};

constexpr int toInt(CanvasToolMode mode)
{
    return static_cast<int>(mode);
}

} // namespace Corva
