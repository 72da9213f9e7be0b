// A small pop-up of one-line notices, stacked oldest first. Each line goes 3 seconds after it came, and the window
// hides itself with the last one. It never takes the focus.
//
//     tip.CreateEx(0, nullptr, L"", WS_POPUP | WS_VISIBLE, {}, owner);
//     tip.ShowTip(anchor, ToolTipAdd::Always, ToolTipIcon::None, text, true);
#pragma once

#include "controls/AutoHatching.h"
#include "framework/Handles.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

class CDisplayInfo;

enum class ToolTipAdd
{
    WhenEmpty = 0, // a window that shows lines only moves
    Always = 1
};

enum class ToolTipIcon
{
    None = 0,
    Information = 1,
    Warning = 2
};

// Whether a line that expires at `expiry` has gone at `now`, both tick counts, across the counter's wrap too.
bool HasToolTipLineExpired(DWORD now, DWORD expiry);

// In the meeting-room partner's integration, the point beside the board's top bar on the tab's monitor; otherwise
// the point stays as it is.
void FindTopBarAnchor(CPoint& point);

class CToolTipWindow : public CAutoHatchingWnd
{
public:
    static constexpr DWORD kLineLifetimeMs = 3000;
    // Past this many, a new line takes the place of the oldest, so that a flood of news keeps the tip small.
    static constexpr size_t kMaxLines = 5;

    // The owner is the display whose tab the tip serves; it is not owned and may be null.
    explicit CToolTipWindow(const CDisplayInfo* owner);

    // A line that tells the state of something has a subject other than kNoSubject: a newer line of the same subject
    // takes its place, at the end of the stack, so that a state switched back and forth shows once, as it is now.
    static constexpr int kNoSubject = 0;

    // Does nothing before the window exists.
    void ShowTip(CPoint anchor, ToolTipAdd add, ToolTipIcon icon, const std::wstring& text, bool alignRight,
                 int subject = kNoSubject);

    // The anchor is then in client coordinates of `reference`, or without one of the window that the tip was created
    // for (the tab's meeting window), or of the main window when it has none. Such a tip stays inside that meeting
    // window.
    void SetClientCoordinates(bool client, CWindow reference = {})
    {
        m_clientCoordinates = client;
        m_reference = reference;
    }
    // A rectangle that the tip must leave uncovered, such as the tab whose notices it shows, in the anchor's
    // coordinates; an empty one keeps nothing clear. Beside it where the anchor is, else below it, else on its left.
    void SetKeepClear(const CRect& rect) { m_keepClear = rect; }
    // Windows that the tip must leave uncovered too, in screen coordinates, such as the participant window that opens
    // beside the tab and the notices that stand there; then also below one of them or on its left. Empty ones keep
    // nothing clear.
    void SetKeepWindowsClear(std::vector<CRect> screenRects) { m_keepWindowsClear = std::move(screenRects); }

    bool IsEmpty() const { return m_lines.empty(); }
    size_t GetLineCount() const { return m_lines.size(); }
    std::vector<std::wstring> GetLineTexts() const;
    // Of the last line shown.
    ToolTipIcon GetIcon() const { return m_icon; }
    // The picture drawn before the lines, at the size drawn; null for ToolTipIcon::None.
    HICON GetIconHandle() const;
    void Clear();
    void Reposition();
    // The shown lines move to another anchor, in the coordinates that ShowTip's would be in.
    void MoveAnchor(CPoint anchor)
    {
        m_anchor = anchor;
        Reposition();
    }

protected:
    int OnCreate();

    // A derived window handles its own timers, then calls this one.
    void OnTimer(UINT id);

    const CDisplayInfo* GetOwner() const { return m_owner; }

private:
    struct Line
    {
        std::wstring text;
        DWORD expiry;
        int width;
        int subject;
    };

    static constexpr UINT kExpiryTimer = 1000;
    static constexpr UINT kExpiryCheckMs = 500;
    static constexpr int kMarginX = 8;
    static constexpr int kMarginY = 3;
    static constexpr int kMeasureWidth = 100;

    void OnPaint();
    CWindow GetCoordinateWindow() const;
    CRect ChooseRect(CRect rect, const CRect& area) const;

    std::vector<Line> m_lines;
    int m_lineHeight = 0;
    CPoint m_anchor;
    ToolTipAdd m_add = ToolTipAdd::WhenEmpty;
    ToolTipIcon m_icon = ToolTipIcon::None;
    CIconHandle m_informationIcon;
    CIconHandle m_warningIcon;
    bool m_clientCoordinates = false;
    CWindow m_reference;
    CRect m_keepClear;
    std::vector<CRect> m_keepWindowsClear;
    const CDisplayInfo* m_owner;
};

} // namespace CorvaneClient
