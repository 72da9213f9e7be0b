/*
 * Keeps one record for each window kind, created by the first store of a rectangle or visibility.
 * The three methods that store a rectangle share UpdateWindowRect and differ in whom they notify.
 * The requests to come to front or return quietly are flags raised just around a notification,
 * which observers read back through the getters.
 */
#include "models/windows/WindowPosition.h"

namespace CorvaneClient
{

CRect CWindowPositionSaved::GetStoredWindowRect(WindowKind kind) const
{
    // The saved face has no copy of its own; it reads the records of the model that owns it.
    return m_positions.GetStoredWindowRect(kind);
}

bool CWindowPositionSaved::IsStoredWindowMaximized(WindowKind kind) const
{
    return m_positions.IsStoredWindowMaximized(kind);
}

std::wstring CWindowPosition::GetWindowName(WindowKind kind)
{
    static constexpr const wchar_t* kNames[] = {
        L"Conference List", L"Conference Wnd",      L"Invite Dlg",       L"Participant Popup",
        L"About Dlg",       L"Troubleshooting Wnd", L"Confirm Exit Dlg", L"Save Desktop Shortcut Dlg",
        L"Video Popup",     L"Preferences Dlg",     L"Audio Popup"};
    // The names stand in the order of the enumerators. ConfigureTool and MonitorChoice, 11 and 12,
    // lie past the end and get the fallback.
    const auto index = static_cast<std::size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : L"Unknown Window";
}

void CWindowPosition::StoreSavedWindowRect(WindowKind kind, const CRect& rect, bool maximized)
{
    UpdateWindowRect(kind, rect, maximized);
}

void CWindowPosition::StoreWindowRectToSave(WindowKind kind, const CRect& rect, bool maximized)
{
    if (UpdateWindowRect(kind, rect, maximized))
        m_saved.NotifyObservers(kind);
}

void CWindowPosition::StoreWindowRect(WindowKind kind, const CRect& rect, bool maximized)
{
    // Read before the update overwrites it, as the observers are given the old rectangle. For a
    // kind without a record this is kUnknownRect.
    const CRect previous = GetStoredWindowRect(kind);
    if (UpdateWindowRect(kind, rect, maximized))
        NotifyObservers(kind, previous);
}

void CWindowPosition::StoreWindowVisible(WindowKind kind, bool visible)
{
    UpdateWindowVisible(kind, visible, false);
}

void CWindowPosition::ReturnWindowVisible(WindowKind kind, bool visible)
{
    UpdateWindowVisible(kind, visible, true);
}

void CWindowPosition::UpdateWindowVisible(WindowKind kind, bool visible, bool quietly)
{
    const auto [entry, isNew] = m_records.try_emplace(kind);
    // The new value is stored in either case. A new record notifies even for false, which equals
    // its default.
    if (std::exchange(entry->second.visible, visible) == visible && !isNew)
        return;
    entry->second.returningQuietly = quietly;
    NotifyObservers(kind);
    entry->second.returningQuietly = false;
}

void CWindowPosition::RequestBringToFront(WindowKind kind)
{
    const auto entry = m_records.find(kind);
    if (entry == m_records.end())
        return;
    // Raised only for the call below, so a later notification is not taken for another request.
    entry->second.bringToFront = true;
    NotifyObservers(kind);
    entry->second.bringToFront = false;
}

CWindowPosition::WindowPositionRecord CWindowPosition::Get(WindowKind kind) const
{
    const auto entry = m_records.find(kind);
    return entry != m_records.end() ? entry->second : WindowPositionRecord{kUnknownRect};
}

bool CWindowPosition::UpdateWindowRect(WindowKind kind, const CRect& rect, bool maximized)
{
    const auto [entry, isNew] = m_records.try_emplace(kind);
    WindowPositionRecord& record = entry->second;
    // The first store counts as a change even when the rectangle equals the record's defaults.
    const bool changed = isNew || record.rect != rect || record.maximized != maximized;
    record.rect = rect;
    record.maximized = maximized;
    return changed;
}

} // namespace CorvaneClient
