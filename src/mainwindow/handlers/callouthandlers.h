#pragma once

#include "core/vec3.h"
#include "mainwindow/handlers/editsession.h"
#include "model/entities/supportpointcallout.h"

#include <functional>
#include <optional>

namespace Corva {

// Handlers of the support-point callout tool and of its anchor and label drags.
class SupportPointCalloutHandlers
{
public:
    // The callout dialog: edits the callout and answers whether it was accepted;
    // `offerOrigin` asks it to offer the choice of the point's origin.
    using Dialog = std::function<bool(SupportPointCallout& callout, bool offerOrigin)>;

    SupportPointCalloutHandlers(EditSession& session, Dialog dialog);

    // The style panel's vertex text size (none without a style panel).
    std::optional<double> styleVertexTextSize;
    // The placement was started from geodetic support point `originIndex`.
    bool placementFromSupportPoint = false;
    int placementOriginIndex = -1;

    // A new callout placed on the canvas: named, identified, styled, confirmed in the dialog
    // and added as one undo step. Returns whether it was added.
    bool handleCalloutRequested(SupportPointCallout callout);
    void handleAnchorMoved(int index, const Vec3& position);
    void handleLabelMoved(int index, const Vec3& position);

private:
    void moveCallout(int index, const Vec3& position, bool anchor);

    EditSession& m_session;
    Dialog m_dialog;
};

} // namespace Corva
