#pragma once

#include "app/tooltipspec.h"

#include <QString>

class QAction;
class QLabel;
class QObject;
class QWidget;

namespace Corva::Ui {

inline constexpr const char* kTipSpecProperty = "_cxTipSpec";

// The card's HTML; empty when the tooltip description has neither a title nor any section text.
QString richToolTip(const TooltipSpec& tip);
QString richToolTip(const QString& title, const QString& whatItDoes, const QString& shortcut);
// Plain-text form for status bars and accessibility: one line per member.
QString plainToolTip(const TooltipSpec& tip);
// The HTML rebuilt from the object's "_cxTipSpec" (exactly seven strings), else `fallback`.
QString refreshedRichToolTip(const QObject* object, const QString& fallback);

void setRichToolTip(QAction* action, const TooltipSpec& tip);
void setRichToolTip(QWidget* widget, const TooltipSpec& tip);

// A new card window without parent (the caller owns it); its label through `label`.
QWidget* createTooltipWindow(QLabel** label = nullptr);
QString tooltipLabelQss();
// Sets a card window's arrow and arrow tip x; any other widget is ignored.
void setTooltipWindowArrow(QWidget* window, TooltipArrow arrow, int offset);

} // namespace Corva::Ui
