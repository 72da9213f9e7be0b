#include "framework/Menu.h"

#include "framework/WinApp.h"

#include <utility>

void CMenuHandle::InsertItem(int position, UINT id, const std::wstring& text, UINT flags) const
{
    ::InsertMenuW(m_menu, position, MF_BYPOSITION | MF_STRING | flags, id, text.c_str());
}

void CMenuHandle::InsertSeparator(int position) const
{
    ::InsertMenuW(m_menu, position, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
}

CMenuHandle CMenuHandle::InsertSubMenu(int position, const std::wstring& text, UINT flags) const
{
    CMenu submenu;
    if (!submenu.CreatePopupMenu() || !::InsertMenuW(m_menu, position, MF_BYPOSITION | MF_POPUP | flags,
                                                     ToMessageValue(submenu.Handle()), text.c_str()))
        return {};
    return submenu.Detach();
}

void CMenuHandle::DeleteAllItems() const
{
    for (int position = GetItemCount() - 1; position >= 0; --position)
        DeleteItem(position, MF_BYPOSITION);
}

std::wstring CMenuHandle::GetItemText(UINT item, UINT by) const
{
    std::wstring text(::GetMenuStringW(m_menu, item, nullptr, 0, by), L'\0');
    ::GetMenuStringW(m_menu, item, text.data(), static_cast<int>(text.size()) + 1, by);
    return text;
}

void CMenuHandle::SetItemText(UINT item, const std::wstring& text, UINT by) const
{
    MENUITEMINFOW description{};
    description.cbSize = sizeof description;
    description.fMask = MIIM_STRING;
    description.dwTypeData = const_cast<wchar_t*>(text.c_str());
    ::SetMenuItemInfoW(m_menu, item, by == MF_BYPOSITION, &description);
}

bool CMenuHandle::IsItemEnabled(UINT item, UINT by) const
{
    return !(::GetMenuState(m_menu, item, by) & (MF_GRAYED | MF_DISABLED));
}

void CMenuHandle::EnableItem(UINT item, bool enable, UINT by) const
{
    ::EnableMenuItem(m_menu, item, by | (enable ? MF_ENABLED : MF_GRAYED));
}

bool CMenuHandle::IsItemChecked(UINT item, UINT by) const
{
    const UINT state = ::GetMenuState(m_menu, item, by);
    return state != kNoItem && (state & MF_CHECKED);
}

void CMenuHandle::CheckItem(UINT item, bool checked, UINT by) const
{
    ::CheckMenuItem(m_menu, item, by | (checked ? MF_CHECKED : MF_UNCHECKED));
}

UINT CMenuHandle::TrackPopupMenu(UINT flags, CPoint screen, CWindow owner) const
{
    return ::TrackPopupMenu(m_menu, flags, screen.x, screen.y, 0, owner, nullptr);
}

CMenu& CMenu::operator=(CMenu&& other) noexcept
{
    Reset(other.Detach());
    return *this;
}

bool CMenu::LoadFromResource(UINT id)
{
    return Reset(::LoadMenuW(GetProgramModule(), MAKEINTRESOURCEW(id)));
}

bool CMenu::Reset(HMENU menu)
{
    if (const HMENU previous = std::exchange(m_menu, menu))
        ::DestroyMenu(previous);
    return m_menu != nullptr;
}

HMENU CMenu::Detach()
{
    return std::exchange(m_menu, nullptr);
}
