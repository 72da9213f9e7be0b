// Menus. CMenuHandle works on a menu that somebody else owns; CMenu owns its menu.
// An item is named by its command id, which is also looked for in submenus, unless MF_BYPOSITION is given.
#pragma once

#include "framework/Window.h"

class CMenuHandle
{
public:
    CMenuHandle(HMENU menu = nullptr) : m_menu(menu) {}

    HMENU Handle() const { return m_menu; }
    operator HMENU() const { return m_menu; }

    // `flags` may hold MF_CHECKED and MF_GRAYED.
    void AppendItem(UINT id, const std::wstring& text, UINT flags = 0) const { InsertItem(kEnd, id, text, flags); }
    void InsertItem(int position, UINT id, const std::wstring& text, UINT flags = 0) const;
    void InsertSeparator(int position) const;

    // Both return the new, empty submenu, which this menu owns.
    CMenuHandle AppendSubMenu(const std::wstring& text, UINT flags = 0) const
    {
        return InsertSubMenu(kEnd, text, flags);
    }
    CMenuHandle InsertSubMenu(int position, const std::wstring& text, UINT flags = 0) const;

    void DeleteItem(UINT item, UINT by = MF_BYCOMMAND) const { ::DeleteMenu(m_menu, item, by); }
    void DeleteAllItems() const;

    int GetItemCount() const { return m_menu ? ::GetMenuItemCount(m_menu) : 0; }
    UINT GetItemId(int position) const { return ::GetMenuItemID(m_menu, position); }
    CMenuHandle GetSubMenu(int position) const { return ::GetSubMenu(m_menu, position); }
    bool HasItem(UINT id) const { return ::GetMenuState(m_menu, id, MF_BYCOMMAND) != kNoItem; }

    std::wstring GetItemText(UINT item, UINT by = MF_BYCOMMAND) const;
    void SetItemText(UINT item, const std::wstring& text, UINT by = MF_BYCOMMAND) const;
    bool IsItemEnabled(UINT item, UINT by = MF_BYCOMMAND) const;
    void EnableItem(UINT item, bool enable, UINT by = MF_BYCOMMAND) const;
    bool IsItemChecked(UINT item, UINT by = MF_BYCOMMAND) const;
    void CheckItem(UINT item, bool checked, UINT by = MF_BYCOMMAND) const;

    // Shows the menu at a screen position until the user has chosen; `flags` are TPM_ values. The choice is posted to
    // `owner` as WM_COMMAND or, with TPM_RETURNCMD, returned (0: none). Messages are dispatched meanwhile.
    UINT TrackPopupMenu(UINT flags, CPoint screen, CWindow owner) const;

protected:
    HMENU m_menu;

private:
    static constexpr int kEnd = -1;
    static constexpr UINT kNoItem = static_cast<UINT>(-1);
};

class CMenu : public CMenuHandle
{
public:
    CMenu() = default;
    CMenu(CMenu&& other) noexcept : CMenuHandle(other.Detach()) {}
    CMenu& operator=(CMenu&& other) noexcept;
    ~CMenu() { Reset(); }

    // Both replace the menu held so far.
    bool CreatePopupMenu() { return Reset(::CreatePopupMenu()); }
    bool LoadFromResource(UINT id);

    // Destroys the menu and takes over another. True when that is not null.
    bool Reset(HMENU menu = nullptr);
    [[nodiscard]] HMENU Detach();
};
