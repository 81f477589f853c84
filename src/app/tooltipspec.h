#pragma once

#include <QString>
#include <QStringList>

namespace Corva::Ui {

// The content of a rich tooltip card. Empty members produce nothing. The member order is
// also the order of the packed form kept on objects ("_cxTipSpec").
struct TooltipSpec
{
    QString title;      // heading, usually the caption
    QString whatItDoes; // "Qué hace"
    QString howToApply; // "Cómo aplicarlo"
    QString shortcut;   // badge after the title
    QString condition;  // "Condición"
    QString note;       // "Nota"
    QString result;     // "Resultado"

    QStringList packed() const
    {
        return {title, whatItDoes, howToApply, shortcut, condition, note, result};
    }
    static TooltipSpec unpacked(const QStringList& list)
    {
        TooltipSpec s;
        if (list.size() == 7) {
            s.title = list.at(0);
            s.whatItDoes = list.at(1);
            s.howToApply = list.at(2);
            s.shortcut = list.at(3);
            s.condition = list.at(4);
            s.note = list.at(5);
            s.result = list.at(6);
        }
        return s;
    }
};

// Where the card's arrow sits: on the top edge pointing up (card below its anchor) or on the
// bottom edge pointing down (card above its anchor).
enum class TooltipArrow : int {
    Up = 0,
    Down = 1,
};

} // namespace Corva::Ui
