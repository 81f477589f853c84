#pragma once

#include <QString>

namespace Corva {

// One caller-defined button of a message card.
struct MsgCustomButton
{
    QString text;
    // The value showCustomMessage returns when this button is pressed.
    int result = 0;
    // 1 gives the primary style, any other value the secondary one.
    int role = 0;
    // Return presses this button.
    bool isDefault = false;
};

} // namespace Corva
