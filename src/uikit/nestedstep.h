#pragma once

#include <QPointer>
#include <QString>

namespace Corva {

class ProgressSheet;

// Shows a nested task in the current step of a running sheet for the guard's lifetime
// (detail replaced, progress indeterminate) and puts the previous detail and progress
// back afterwards, unless the sheet moved to another step or is finishing meanwhile.
class NestedStep
{
public:
    NestedStep(ProgressSheet* sheet, const QString& detail);
    ~NestedStep();
    NestedStep(const NestedStep&) = delete;
    NestedStep& operator=(const NestedStep&) = delete;

private:
    QPointer<ProgressSheet> m_sheet;
    QString m_savedDetail;
    double m_savedProgress = -1.0;
    int m_savedIndex = 0;
};

} // namespace Corva
