// The client's speech balloon: a borderless pop-up shaped as a rounded or square body with an optional tail on one of
// its corners, with a bold centred text and, below it, a stack of cells with a close button. It sizes itself to its
// content whenever the text, the tail or the cells change while it is shown, and whenever it is shown.
// User-interface thread only.
#pragma once

#include "controls/AutoHatching.h"
#include "controls/BubbleCell.h"
#include "controls/UpdateTurns.h"
#include "framework/Controls.h"
#include "framework/DialogBase.h"
#include "framework/Gdi.h"
#include "framework/ScopedWindowDisabler.h"
#include "models/application/LanguageInfo.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CorvaneClient
{

// While a modal dialog of the program runs, balloons stand aside: those that the dialog does not own are hidden, and
// come back as it ends. A pop-up of the balloon's kind is put on the screen by some systems above every ordinary
// window, whatever the order of the windows says, and would cover the question that the user has to answer.
class CBubbleWindowBase : public CAutoHatchingWnd, private CDialogBase::CModalObserver
{
public:
    // Where the tail sits: above the body at its left or right end, below it, or nowhere.
    enum TailPosition
    {
        TOP_LEFT = 0,
        TOP_RIGHT = 1,
        BOTTOM_LEFT = 2,
        BOTTOM_RIGHT = 3,
        NONE = 4
    };

    enum class Shape
    {
        Square = 0,
        Rounded = 1
    };

    static constexpr UINT kCloseButtonId = 2065;
    static constexpr UINT kScrollBarId = 2066;
    // A kind of notification, raised hands or knocks with their answers, has a cell for each notification, as many as
    // the people of a meeting raise or knock, up to as many as the list of knocks holds. Past that, or while more than
    // kCellsOfABurst of the kind came within kBurstMs, which no person makes, one cell stands for all of the kind.
    static constexpr int kMostCellsOfAKind = 20;
    static constexpr int kCellsOfABurst = 10;
    static constexpr DWORD kBurstMs = 1000;
    // While a kind's notifications come and go, the count in the cell that stands for them is brought up to date this
    // often, not at each one.
    static constexpr UINT kCountRefreshMs = 500;
    static constexpr UINT kCountTimer = 2067;

    CBubbleWindowBase();
    ~CBubbleWindowBase() override;

    // A balloon without a parent stays on top of all windows. Creating it twice only sets the font again. Show it with
    // SW_SHOWNOACTIVATE: a balloon must not take the keyboard from the window that the user is typing in, and a window
    // that is activated is also placed by the window manager, which may move it.
    virtual bool Create(CWindow parent = {});
    // On the screen: the balloons that `owner` owns and that stand shown, in no particular order.
    static std::vector<CRect> GetShownRectsOwnedBy(CWindow owner);

    void SetText(const std::wstring& text);
    const std::wstring& GetText() const { return m_text; }
    void SetAnchor(TailPosition tail);
    TailPosition GetAnchor() const { return m_tail; }
    void SetShape(Shape shape) { m_shape = shape; }
    void SetCloseHidesNotifications(bool hides) { m_closeHidesNotifications = hides; }

    // Moves the window, in screen coordinates, keeping its size.
    void MoveTo(int x, int y);

    // While one lives, the balloon is placed without leaving its place on the screen: its moves and its changes of
    // size are recorded, and it takes the last of them at once as the placement ends. A balloon that is shown so never
    // stands, even for a moment, where a placement tried it on the way, over a window that it then keeps clear of, say.
    // GetDesiredRect() tells the recorded place meanwhile. Placements may nest; the outermost one ends them.
    class CPlacement
    {
    public:
        explicit CPlacement(CBubbleWindowBase& balloon);
        ~CPlacement();
        CPlacement(const CPlacement&) = delete;
        CPlacement& operator=(const CPlacement&) = delete;

    private:
        CBubbleWindowBase& m_balloon;
    };

    // The most that the balloon may be high, tail included, in pixels; 0 is the height of the work area of its
    // monitor. Cells that do not fit scroll, a whole cell at a time, with a scroll bar beside them; a limit lower than
    // the tallest cell leaves the balloon as high as that cell. A shown balloon takes its new size at once.
    void SetHeightLimit(int pixels);
    int GetHeightLimit() const;
    // The most that the balloon may be wide, in pixels; 0 leaves its width to its cells. The cells wrap their texts to
    // it, but keep their buttons whole, so that a balloon of wide buttons may still be wider. A shown balloon takes its
    // new size at once.
    void SetWidthLimit(int pixels);
    // The most that a cell may be wide within the balloon's limit; 0 without a limit.
    int GetCellWidthLimit() const;

    // Whether the cells are more than the balloon shows at once, and the first one shown.
    bool AreCellsScrolled() const { return ComputeSize().cy < MeasureNaturalHeight(); }
    int GetFirstShownCell() const { return m_firstCell; }
    void ScrollCellsTo(int first);

    // The body's size without the tail.
    CSize ComputeSize() const;
    int GetWidth() const { return ComputeSize().cx; }
    int GetHeight() const;
    CRect GetDesiredRect() const;
    // The widest that a cell would like to be. It is measured once for each change of the cells, and a cell whose
    // own size changed outside of such a change says so through ForgetChildWidths().
    int GetMaxChildWidth() const;
    void ForgetChildWidths() { m_maxChildWidth.reset(); }
    // A cell whose own size changed outside of a change of the cells, say with its text written again: the widths
    // are measured again at once, and the balloon takes the cells' new size at the next turn of the thread's messages,
    // once for any number of such changes (see CUpdateTurns).
    void CellResized();
    COLORREF GetFillColor() const;
    CSize GetCloseButtonSize() const;
    int GetCloseButtonMargin() const;

    bool HasChildren() const;
    int GetChildCount() const;

    // The balloon owns its cells, whose windows must be its children. A removed cell is hidden, disabled and deleted;
    // removing the last one hides the balloon. An index out of range throws std::out_of_range.
    void AddChild(std::unique_ptr<CBubbleCell> cell);
    // Appends them all and lays the balloon out once.
    void AddChildren(std::vector<std::unique_ptr<CBubbleCell>> cells);
    void InsertChildAt(int index, std::unique_ptr<CBubbleCell> cell);
    void ReplaceChildAt(int index, std::unique_ptr<CBubbleCell> cell);
    void RemoveChildAt(int index);
    void RemoveChild(const CBubbleCell* cell);
    void RemoveAllChildren();

    // The notification balloons show the model's notifications in its order, a kind at a time: a cell for each, or
    // one for them all for a crowd (kMostCellsOfAKind). Each change costs the cells shown, not the notifications. The
    // factory and the model must outlive the balloon.
    void SetCellFactory(IBubbleCellFactory* factory, const CDisplayInfo* owner);
    void LoadNotifications(const CNotificationData& model);
    void OnNotificationDataUpdate(const CNotificationData& model, NotificationHint hint, int index);
    // Brings the cells up to date with the model at once, after any number of changes; with `renewCells`, the cells of
    // single notifications are made again, as one of them may have been replaced.
    void RefreshNotifications(const CNotificationData& model, bool renewCells);
    std::unique_ptr<CBubbleCell> CreateNotificationCell(const CNotificationItem& notification);

    void Retranslate();

protected:
    int OnCreate();
    void OnDestroy();
    void OnShowWindow(bool shown, UINT reason);
    void OnWindowPosChanging(WINDOWPOS& position);
    void OnWindowPosChanged(WINDOWPOS& position);
    void OnPaint();
    bool OnEraseBkgnd(CDC dc);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnCloseButton();
    void OnVScroll(UINT code, int position, HWND control);
    void OnTimer(UINT id);

    void Resize();
    void UpdateRegion();
    // Resize() and UpdateRegion(), or, while the balloon is being placed, once the placement ends.
    void Refit();

private:
    using Cells = std::vector<std::unique_ptr<CBubbleCell>>;

    // What a cell of a notification balloon stands for: a notification, or all of its kind, named by the first and
    // counting the others. The cell for all of a kind stays as they come and go, and is brought up to date on a timer.
    struct ShownNotice
    {
        static constexpr int kOwnCell = -1;

        NotificationPriority kind = NotificationPriority::RaisedHand;
        std::uint32_t id = 0;
        int others = kOwnCell;

        bool IsOwnCell() const { return others == kOwnCell; }
        bool StandsFor(const ShownNotice& other) const
        {
            return kind == other.kind && IsOwnCell() == other.IsOwnCell() && (!IsOwnCell() || id == other.id);
        }
        bool operator==(const ShownNotice&) const = default;
    };
    struct ChosenNotice
    {
        ShownNotice notice;
        int index; // of the model's notification that names it
    };

    void OnModalChanged() override;
    // Whether a modal dialog runs that does not own the balloon.
    bool MustStandAside() const;

    CSize MeasureText() const;
    CSize MeasureCells() const;
    int MeasureTallestCell() const;
    int MeasureNaturalHeight() const;
    // The cells that are there, in order, leaving out the empty entries.
    std::vector<CBubbleCell*> GetPresentCells() const;
    // The first cell from which all the rest fit into the height.
    int GetLastFirstCell(int cellsHeight) const;
    int GetCellsTop(CSize text) const;
    void PlaceScrollBar(CSize text, int shown);
    int GetTailHeight() const;
    bool IsTailOnTop() const { return m_tail == TOP_LEFT || m_tail == TOP_RIGHT; }
    CRgn BuildRegion(int inset, CSize window, CSize body) const;
    void FillBackground(CDC dc) const;
    void DrawText(CDC dc) const;
    void PlaceCells(CSize text);
    void PlaceCloseButton();
    // The size of the body as the window's region shapes it, which a change of the cells reaches only with the
    // balloon's next size and shape.
    CSize GetShapeSize() const;
    void CellsChanged();
    // At the turn after CellResized(), unless a change of the cells has refitted the balloon since.
    void RefitToResizedCells();
    void DeleteCell(std::unique_ptr<CBubbleCell> cell);
    void CheckIndex(int index, bool end) const;
    void OnLanguageUpdate(LanguageHint hint);
    // Without the notification that is `leaving`, which the model still holds.
    bool IsCrowd(int begin, int end, std::optional<int> leaving) const;
    std::vector<ChosenNotice> ChooseNotices(std::optional<int> leaving) const;
    // Keeps the cells of what is still shown, and makes those of what is new, of the notification that was `renewed`
    // (of every single notification with `renewAll`) and, with `countsToo`, of each kind whose first or count changed.
    void ShowNotices(std::optional<int> leaving, std::optional<int> renewed, bool countsToo, bool renewAll = false);

    TailPosition m_tail = NONE;
    std::wstring m_text;
    CFont m_titleFont;
    CRgn m_bodyRegion;
    std::optional<CSize> m_shapeSize; // the size of the body that the window's region was built with
    Cells m_cells;
    Shape m_shape = Shape::Rounded;
    CButton m_closeButton;
    CScrollBar m_scrollBar;
    int m_heightLimit = 0;
    int m_placements = 0; // that are under way
    CPoint m_placedAt;    // while they are
    bool m_refitWhenPlaced = false;
    int m_widthLimit = 0;
    int m_firstCell = 0;
    bool m_closeHidesNotifications = false;
    bool m_heldBack = false; // hidden, or kept from showing, while a modal dialog runs
    IBubbleCellFactory* m_cellFactory = nullptr;
    const CDisplayInfo* m_cellOwner = nullptr;
    const CNotificationData* m_notifications = nullptr;
    std::vector<ShownNotice> m_shownNotices; // beside m_cells, in a notification balloon
    bool m_countsBehind = false;             // the count timer runs
    CScopedWindowDisabler::Owner m_changing;
    mutable std::optional<int> m_maxChildWidth;
    bool m_cellsResized = false; // since the cells last changed
    CUpdateTurns m_resizedCellTurns{[this] { RefitToResizedCells(); }};
    ILanguageObserver m_language{this, &CBubbleWindowBase::OnLanguageUpdate};
};

} // namespace CorvaneClient
