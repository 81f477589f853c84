#pragma once

#include <QObject>
#include <QPoint>

namespace Corva {

// Draws the rounded white card behind a frameless, translucent dialog and lets the
// user drag the dialog by its background. Child of the dialog it serves.
class PropertyCardChrome : public QObject
{
    Q_OBJECT

public:
    explicit PropertyCardChrome(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Corva
