#pragma once

// Hover menus of grips (model canvas and sheet designer): a thin line joins the grip to the
// menu, the menu closes by itself when the cursor wanders away, and a corridor between grip
// and menu counts as still being on the menu, so the cursor can travel from one to the other.
// Global screen pixels throughout.

#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QMenu;

namespace Corva {

// The one-pixel-high line from the grip towards the menu's near edge, or nothing when the menu
// is closer than 4 pixels.
std::optional<QRect> popupAnchorLineRect(const QPoint& anchor, const QPoint& menuPos, const QSize& menuSize);
// Whether the cursor is on the menu (grown by 2 pixels) or on the corridor to the grip
// (18 pixels above and below the grip's row, 4 pixels beyond its ends). False for an anchor at
// (0, 0), which means no grip.
bool popupBridgeContains(const QRect& menuGeometry, const QPoint& anchor, const QPoint& cursor);

// Shows the anchor line until the menu hides.
void showPopupAnchorLine(QMenu* menu, const QPoint& anchor, const QPoint& menuPos, const QSize& menuSize);
// Every 60 ms while the menu is shown: closes it when the cursor has left menu and corridor.
void startPopupAutoCloseGuard(QMenu* menu, const QPoint& anchor);
bool cursorInsidePopupBridge(const QMenu* menu, const QPoint& anchor, const QPoint& cursor);

} // namespace Corva
