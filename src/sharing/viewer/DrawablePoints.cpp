/*
 * Decides whether ink may land on a point by asking the hatching model first and the board model
 * second. The region variant adds a limit of its own, and without the hatching check that region
 * is the only limit left.
 */
#include "sharing/viewer/DrawablePoints.h"

#include "controllers/ControllerManager.h"
#include "controllers/board/QuelmBoardController.h"
#include "controllers/sharing/HatchingController.h"

namespace CorvaneClient
{

bool IsPointDrawable(CPoint point, bool checkHatching, int displayId)
{
    if (!checkHatching)
        return true;
    // A missing controller forbids nothing.
    const CHatchingController* hatching = g_pControllerManager->GetHatchingController(false);
    if (hatching && hatching->GetModel().IsPointHatched(point, displayId))
        return false;
    const CQuelmBoardController* board = g_pControllerManager->GetQuelmBoardController(false);
    // A display without such areas accepts ink everywhere outside the hatching.
    return !board || board->GetModel().CountAwareAreas(displayId) == 0 ||
           board->GetModel().IsPointOnAwareArea(point, displayId);
}

bool IsPointInDrawableRegion(CPoint point, bool checkHatching, int displayId, const CRegion& region)
{
    return (region.IsEmpty() || region.ContainsPoint(point.x, point.y)) &&
           IsPointDrawable(point, checkHatching, displayId);
}

} // namespace CorvaneClient
