#pragma once

#include <QObject>

namespace Corva {

// On every Show of the dialog it watches, gives the standard buttons of its button
// boxes Spanish captions and marks each box's primary button ("cxPrimario") so the form
// style sheet paints it green. Never consumes an event.
class SpanishButtonBoxFilter : public QObject
{
    Q_OBJECT

public:
    explicit SpanishButtonBoxFilter(QObject* parent);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Corva
