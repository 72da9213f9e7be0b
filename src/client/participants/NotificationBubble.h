// The small rounded balloon with a text and a close box that a meeting window stacks beside its tab, for a chat
// message that arrived while the chat is hidden or a participant who asks for a microphone. A click on it opens the
// participant window of its display; the close box only hides it. The meeting window's stack owns and destroys it.
// User-interface thread only.
#pragma once

#include "controls/AutoHatching.h"
#include "framework/Gdi.h"

#include <string>

namespace CorvaneClient
{

class CDisplayInfo;

enum class NotificationBubbleKind
{
    None = 0,
    MicrophoneRequest = 1,
    ChatMessage = 2,
    HideOnClick = 3
};

// Where the tail is drawn.
enum class TipDirection
{
    AboveLeft = 0,
    AboveRight = 1,
    BelowLeft = 2,
    BelowRight = 3,
    NoTail = 4
};

class CNotificationBubble : public CAutoHatchingWnd
{
public:
    // The display information names the tab whose participant window a click opens; not owned.
    explicit CNotificationBubble(const CDisplayInfo* owner);

    // A hidden top-level tool window without a parent; `topMost` keeps it above other programs' windows.
    bool Create(bool topMost);

    void SetKind(NotificationBubbleKind kind) { m_kind = kind; }
    NotificationBubbleKind GetKind() const { return m_kind; }
    void SetTipDirection(TipDirection direction) { m_tipDirection = direction; }
    void SetText(const std::wstring& text) { m_text = text; }
    const std::wstring& GetText() const { return m_text; }
    void SetTail(int x, int y) { m_tail = {x, y}; }
    void SetTextColor(COLORREF colour) { m_textColor = colour; }

    int GetWindowWidth() const { return GetWindowRect().Width(); }
    int GetWindowHeight() const { return GetWindowRect().Height(); }

    // Sizes the balloon to its text, which wraps, and moves it to the tail point.
    void RecalcLayout();

    // In client coordinates, as last painted.
    const CRect& GetCloseRect() const { return m_closeRect; }

private:
    void OnPaint();
    void OnLButtonUp(UINT keys, CPoint point);
    void OpenParticipantWindow() const;
    void AddTailRow(CRgn& outline, CRgn& fill, const CRect& client, int row) const;

    NotificationBubbleKind m_kind = NotificationBubbleKind::None;
    TipDirection m_tipDirection = TipDirection::AboveLeft;
    std::wstring m_text;
    COLORREF m_textColor = RGB(100, 100, 100);
    CPoint m_tail;
    CRect m_closeRect;
    CFont m_font;
    HICON m_closeIcon = nullptr; // shared, from the resources
    const CDisplayInfo* m_owner;
};

} // namespace CorvaneClient
