// The meeting's command menu, which the tab's logo and the menu buttons open. It is built afresh each time from the
// state of the meeting, so that every text, check mark and grey item is current, and it carries out the chosen command
// through the controllers. User-interface thread only.
#pragma once

#include "foundation/Timerable.h"
#include "framework/Menu.h"
#include "models/display/DisplayInfo.h"
#include "models/windows/WindowPosition.h"

#include <memory>
#include <optional>

namespace CorvaneClient
{

class CCorvaneMenu : public CTimerable
{
public:
    // The display information stays the owner's and must outlive the menu. The host, if any, is the window of the
    // owner, over which the menu's dialogs open.
    explicit CCorvaneMenu(const CDisplayInfo& displayInfo, const CWindow* host = nullptr);
    ~CCorvaneMenu() override;

    // Builds the menu, shows it at a screen point until the user has chosen, and carries out the choice. Nothing opens
    // before the server has completed the initial connection, nor for the click on the owner's button that has just
    // closed the menu. The owner may be deleted while the menu is open or while the command runs.
    void Show(CPoint screen);
    bool IsShowing() const { return m_showing; }
    // The owner calls this for each press of a mouse button on its button, as it dispatches it. A press other than the
    // one that closed the menu begins a click of its own, which opens the menu: the click that closed it has ended
    // elsewhere, its release taken off the button or lost.
    void OnOwnerPress();

    // The menu as Show would open it now; null before the initial connection is complete or when the resources are
    // missing.
    CMenu Build() const;

    // `point` is where the menu was opened; windows that a command opens go to that monitor.
    void OnMenuItemClicked(UINT id, CPoint point);

    void OnTimer(int timerId) override;

private:
    // What a command needs of the display, taken when the menu opens: the window that owns the display may be gone by
    // the time the command runs.
    struct Target
    {
        int displayId;
        int windowKey;
        int monitorIndex;
        // The presenter's display that the window shows, where a screen pointer lies.
        int pointerDisplayId;
        // What the remote-control item offered, to turn control on or off; none before a menu was built.
        std::optional<bool> remoteControlOffer;
    };
    Target GetTarget() const;

    void PrepareRemoteControlItems(CMenuHandle popup) const;
    void UpdateItems(CMenuHandle popup) const;
    void UpdateSharingItems(CMenuHandle popup) const;
    void UpdateToolItems(CMenuHandle popup) const;
    void UpdateViewItems(CMenuHandle popup) const;
    void UpdateRemoteControlItems(CMenuHandle popup) const;
    void UpdateRaiseHandItem(CMenuHandle popup) const;
    static bool IsDismissedByPress();
    static std::optional<LONG> FindWaitingPress();
    bool IsPointOnOwnerButton(const Target& target) const;

    void RunCommand(UINT id, CPoint point, const Target& target);
    // A command may delete the owner and this menu with it, so these use nothing of the menu.
    static void CarryOut(UINT id, CPoint point, const Target& target);
    static void OnMenuClickedSharing(const Target& target);
    static void OnMenuClickedToolsPointer(const Target& target);
    static void OnMenuClickedRemoteControl(const Target& target);
    static void OnMenuClickedRequestRemoteControl();
    static void OpenWindow(WindowKind kind, CPoint point, const Target& target);
    void RunToolCommand(UINT id, const Target& target);
    void CustomizePen(const Target& target);

    const CDisplayInfo& m_displayInfo;
    const CWindow* m_host;
    bool m_suppressNextOpen = false;
    // The time of the press that closed the menu while it waits for the owner; none once the owner has taken it, or
    // when the menu's loop took it.
    std::optional<LONG> m_closingPressTime;
    UINT m_pendingToolCommand = 0;
    Target m_pendingToolTarget{};
    bool m_showing = false;
    // What the remote-control item of the last menu built offered. Control may come on by itself while the menu is
    // open; the choice does what the item said.
    mutable std::optional<bool> m_remoteControlItemOffers;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace CorvaneClient
