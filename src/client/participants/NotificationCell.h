// A row of a notification balloon: an icon at the left, a bold text beside it and, below the text, an optional row of
// push buttons. Every cell of a balloon is as wide as the widest one, and leaves the corner at its top right free for
// the balloon's close button. User-interface thread only.
#pragma once

#include "controls/BubbleCell.h"
#include "framework/Controls.h"
#include "framework/Gdi.h"
#include "framework/Handles.h"
#include "registrations/LayoutMetrics.h"

#include <optional>
#include <string>

namespace CorvaneClient
{

class CBubbleWindowBase;

class CNotificationCell : public CBubbleCell
{
public:
    // Creates the window at once, hidden, as a child of the balloon; the balloon shows and places it.
    explicit CNotificationCell(CWindow parent);

    // A line break separates the first line, which sets the cell's width, from the rest, which wraps within it.
    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_text; }

    void SetIcon(UINT iconResourceId);
    HICON GetIcon() const;
    CSize GetIconSize() const;

    CSize MeasureText() const;
    int GetCloseButtonRoom() const;
    CSize GetDesiredSize() const override;
    CRect GetDesiredRect() const;
    // After a change of the cell's own text or buttons: the balloon measures its cells again, and takes their size at
    // the next turn of the thread's messages.
    void ResizeToFit();
    CSize MeasureButtonText(const std::wstring& text) const;

    // The balloon's colour, or the info-tip colour without a balloon.
    COLORREF GetBackgroundColor() const;

    // Null when the parent is not a balloon.
    CBubbleWindowBase* GetParentBubble() const;

    // Sets the texts again in the current language; the balloon calls it when the language changes.
    virtual void UpdateText() = 0;
    void Retranslate() override { UpdateText(); }
    void Relayout() override { FitToBalloon(); }

protected:
    static constexpr ScaledMetric kTitleFontHeight{16};
    static constexpr ScaledMetric kTextFontHeight{12};
    static constexpr ScaledMetric kTextMargin{2};
    static constexpr ScaledMetric kIconMargin{2};
    static constexpr ScaledMetric kButtonGap{3};
    static constexpr ScaledMetric kRowPadding{2};
    static constexpr ScaledMetric kButtonPadX{10};
    static constexpr ScaledMetric kNarrowButtonPadX{4};
    static constexpr ScaledMetric kButtonPadY{2};

    // The size of the button row below the text.
    virtual CSize GetExtraSize() const { return {}; }
    // Creates or moves the row's buttons; (x, y) is the row's top left, at the right of the cell, below the text.
    virtual void PlaceButtons(int /*x*/, int /*y*/) {}

    void DrawCellIcon(CDC dc, int x, int y) const;
    void DrawCellText(CDC dc, int x, int y) const;
    void UpdateRegion();

    // What a button row lines up with: the cell is as wide as the balloon's widest cell.
    int GetCellWidth() const;
    HFONT GetButtonFont() const { return m_textFont; }

    // Creates a visible push button of the cell's button font, or moves an existing one, and redraws it at once.
    static void PlaceButton(CButton& button, CWindow cell, UINT id, const std::wstring& caption, const CRect& rect,
                            HFONT font);

private:
    // Takes the width of the balloon's widest cell, as measured for the balloon's current cells.
    void FitToBalloon();
    // How wide the first line may be before it wraps.
    int GetFirstLineLimit() const;
    void Paint(CDC dc);
    int OnCreate();
    void OnPaint();
    bool OnEraseBkgnd(CDC dc);

    std::wstring m_text;
    CFont m_textFont;
    CFont m_titleFont;
    mutable CIconHandle m_icon; // the default one is loaded when it is first needed
    // The balloon asks each cell's size many times for each change of its cells, and measuring text and icons is
    // slow. It holds until the text, the icon or the buttons change, and for whether the balloon has a close box and
    // how wide it lets its cells be.
    struct MeasuredSize
    {
        CSize size;
        bool withCloseBox;
        int widthLimit;
    };
    mutable std::optional<MeasuredSize> m_desiredSize;
};

} // namespace CorvaneClient
