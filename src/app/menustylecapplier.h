#pragma once

#include <QObject>

namespace Corva {

// Application event filter: themes menus and gives combo-box popups their chrome when they
// are polished. Never consumes an event.
class MenuStyleCApplier : public QObject
{
    Q_OBJECT
public:
    explicit MenuStyleCApplier(QObject* parent = nullptr);
    ~MenuStyleCApplier() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace Corva
