#pragma once

// The command-line state machine of the fillet and chamfer tools, shared by the model canvas
// and the sheet designer: it asks the questions, takes keywords, numbers, menu choices and
// clicked points, keeps the settings and stores them at once. The geometry itself is the
// engine's (cad/geometry/cadfillet.h).

#include "cad/geometry/cadfillet.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <functional>

namespace Corva::CadFillet {

// Read and write the seven settings keys; unreadable values fall back to the defaults.
Settings loadSettings();
void saveSettings(const Settings& settings);

// The nearest visible base geometry within `tolerance` whose operand is valid; later
// candidates win ties. `filter` (when set) may reject indices; `candidates` (when given, e.g.
// from a spatial index) replaces the scan of every line.
ModelPick pickModel(const QList<LineData>& lines, const QPointF& point, double tolerance,
                    const std::function<bool(int)>& filter = {}, const QList<int>* candidates = nullptr);

class Command
{
public:
    enum Stage { Inactive = 0, FirstPick = 1, SecondPick = 2, PolylinePick = 3, ValueEntry = 4, OptionQuestion = 5 };
    enum Action { Ignored = 0, Refresh = 1, Finish = 2, Undo = 3 };
    enum ValueKind { NoValue = 0, FilletRadius = 1, FirstDistance = 2, SecondDistance = 3, ChamferLength = 4, ChamferAngle = 5 };
    enum QuestionKind { NoQuestion = 0, TrimQuestion = 1, MethodQuestion = 2 };

    struct MenuOption
    {
        QString label;
        QString key;
    };

    Operation operation = Fillet;
    Settings settings;
    Stage state = Inactive;
    Stage returnState = FirstPick;
    int valueKind = NoValue;
    int questionKind = NoQuestion;
    bool multiple = false;
    bool hasFirst = false;
    Pick first;
    bool pointPending = false;
    QPointF firstPoint;
    QString input;
    QString message;
    int appliedCount = 0;

    void begin(Operation op);
    void end();

    QString prompt() const;
    QString question() const;
    QList<MenuOption> menuOptions() const;

    Action key(int keyCode, const QString& text);
    Action enter();
    Action point(const QPointF& p);

    void setFirst(const Pick& pick);
    void clearFirst();
    // After an applied fillet or chamfer; true when the command goes on (multiple).
    bool applied();
    void back();

    QString canonical(const QString& text) const;
    static QString fold(const QString& text);

private:
    void askValue(int kind);
    void askQuestion(int kind);
    double currentValue(int kind) const;
    void storeValue(double value, bool typed);
};

} // namespace Corva::CadFillet
