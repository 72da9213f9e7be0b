// Where the client's secondary windows are, in screen coordinates, and whether they are visible. A window observes
// this model and follows it when its kind is the hint. The saved face tells of positions to keep for the next run.
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"

#include <map>
#include <optional>
#include <string>

namespace CorvaneClient
{

enum class WindowKind
{
    ConferenceList = 0,
    Conference = 1,
    Invite = 2,
    ParticipantPopup = 3,
    About = 4,
    Troubleshooting = 5,
    ConfirmExit = 6,
    SaveDesktopShortcut = 7,
    VideoPopup = 8,
    Preferences = 9,
    AudioPopup = 10,
    ConfigureTool = 11, // only its moves are stored
    MonitorChoice = 12, // only its moves are stored
};

class CWindowPosition;

class CWindowPositionSaved : public CObservable<WindowKind>
{
public:
    CRect GetStoredWindowRect(WindowKind kind) const;
    bool IsStoredWindowMaximized(WindowKind kind) const;

private:
    friend class CWindowPosition;

    explicit CWindowPositionSaved(const CWindowPosition& positions) : m_positions(positions) {}

    const CWindowPosition& m_positions;
};

// The data is the previous rectangle when the window is to move, and nothing otherwise.
class CWindowPosition : public CObservable<WindowKind, std::optional<CRect>>
{
public:
    // The rectangle of a window about which nothing at all is stored.
    static constexpr CRect kUnknownRect{100, 100, 101, 101};

    // Where the window is when it is not maximised. Empty when only its visibility is stored.
    CRect GetStoredWindowRect(WindowKind kind) const { return Get(kind).rect; }
    bool IsStoredWindowMaximized(WindowKind kind) const { return Get(kind).maximized; }
    bool IsStoredWindowVisible(WindowKind kind) const { return Get(kind).visible; }

    // True only while the request is being notified.
    bool IsBringToFrontRequested(WindowKind kind) const { return Get(kind).bringToFront; }
    // True only while a visibility that the client gives back by itself is being notified: the window returns
    // without taking the activation and without covering the window that the user watches.
    bool IsReturningQuietly(WindowKind kind) const { return Get(kind).returningQuietly; }

    // The meeting-room product asked for the preferences dialog.
    bool IsOptionsFromMeetingRoom() const { return m_optionsFromMeetingRoom; }

    // For the log.
    static std::wstring GetWindowName(WindowKind kind);

    const CWindowPositionSaved& GetSavedModel() const { return m_saved; }

    // A change is told to nobody, to the observers of the saved face, and to the windows.
    void StoreSavedWindowRect(WindowKind kind, const CRect& rect, bool maximized);
    void StoreWindowRectToSave(WindowKind kind, const CRect& rect, bool maximized);
    void StoreWindowRect(WindowKind kind, const CRect& rect, bool maximized);

    void StoreWindowVisible(WindowKind kind, bool visible);
    // The same, for a visibility that the user did not ask for now.
    void ReturnWindowVisible(WindowKind kind, bool visible);

    // Ignored for a window about which nothing is stored.
    void RequestBringToFront(WindowKind kind);

    void SetOptionsFromMeetingRoom(bool fromMeetingRoom) { m_optionsFromMeetingRoom = fromMeetingRoom; }

private:
    struct WindowPositionRecord
    {
        CRect rect{};
        bool maximized = false;
        bool visible = false;
        bool bringToFront = false;
        bool returningQuietly = false;
    };

    WindowPositionRecord Get(WindowKind kind) const;

    // True when that is a change.
    bool UpdateWindowRect(WindowKind kind, const CRect& rect, bool maximized);
    void UpdateWindowVisible(WindowKind kind, bool visible, bool quietly);

    std::map<WindowKind, WindowPositionRecord> m_records;
    bool m_optionsFromMeetingRoom = false;
    CWindowPositionSaved m_saved{*this};
};

using IWindowPositionModel = const CWindowPosition;
using IWindowPositionObserver = CObserver<CWindowPosition>;
using IWindowPositionSavedModel = const CWindowPositionSaved;
using IWindowPositionSavedObserver = CObserver<CWindowPositionSaved>;

} // namespace CorvaneClient
