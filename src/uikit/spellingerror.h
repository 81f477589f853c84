#pragma once

#include <QString>

namespace Corva::Ui {

// One word found in a text. Positions are in UTF-16 code units of the examined text.
struct SpellingError
{
    int start = 0;
    int length = 0;
    QString word;
};

} // namespace Corva::Ui
