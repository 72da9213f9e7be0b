// Stacks a dialog's controls after their texts have been translated, in columns and rows that may hold each other.
//
//     CLayoutRow buttons;
//     buttons.AddWindow(m_ok, kGap, false, AutoSize::Button);
//     CLayoutColumn column;
//     column.AddWindow(m_question, kGap, false, AutoSize::WrappedText);
//     column.AddLayout(buttons, kMargin);
//     column.SetOriginFromFirstItem(true);
//     column.FitDialogToLayout(this);
//
// Lengths are pixels, and positions are in the client area of the controls' parent. A layout owns nothing that it
// holds.
#pragma once

#include "framework/Window.h"

#include <optional>
#include <variant>
#include <vector>

namespace CorvaneClient
{

// How a control is resized before it is placed; see ControlSizing.h.
enum class AutoSize
{
    Text = 0,        // SizeWindowToText on one line, keeping the height
    WrappedText = 1, // SizeWindowToText with word wrap
    Button = 2,      // SizeButtonToText
    TextWidth = 3,   // SizeWindowToTextWidth
    None = 4
};

class CLayout
{
public:
    // With `fill` the control is stretched across the layout. One that has no window takes neither room nor spacing.
    void AddWindow(CWindow window, float spacingAfter = 0, bool fill = false, AutoSize autoSize = AutoSize::None,
                   bool recalculate = false);
    void AddLayout(CLayout& layout, float spacingAfter = 0, bool recalculate = false);
    void AddSpacer(int width, int height, float spacingAfter = 0, bool recalculate = false);

    // Returns the result of Recalculate, or 0 without it.
    int SetOrigin(int x, int y, bool recalculate = false);

    // Anchors the layout where its first control is now. False when it is empty or begins with a spacer.
    bool SetOriginFromFirstItem(bool recalculate = false);

    // Sizes and moves all controls. Returns the height.
    int Recalculate();

    // Includes the spacing after the last item.
    CSize GetSize() const { return m_size; }
    CPoint GetOrigin() const { return m_origin; }

    // The client area ends where the layout does.
    void FitDialogToLayout(CWindow dialog) const;

    // The same for a group box or panel, with a margin to the right and below.
    void FitChildToLayout(CWindow child, CWindow parent) const;

protected:
    enum class Direction
    {
        Down,
        Across
    };
    explicit CLayout(Direction direction) : m_direction(direction) {}

private:
    struct Control
    {
        CWindow window;
        AutoSize autoSize;
        bool fill;
    };
    struct Item
    {
        std::variant<Control, CLayout*, CSize> content;
        float spacingAfter;
    };

    void Add(const Item& item, bool recalculate);
    std::optional<CPoint> FindFirstPosition();
    static std::optional<CSize> Place(const Item& item, CPoint position);
    void StretchFillItems(int breadth) const;

    // Turns width and height into length (along the layout) and breadth (across it), and back.
    CSize Orient(CSize size) const { return m_direction == Direction::Across ? size : CSize(size.cy, size.cx); }

    Direction m_direction;
    CSize m_size;
    CPoint m_origin;
    std::vector<Item> m_items;
};

class CLayoutColumn : public CLayout
{
public:
    CLayoutColumn() : CLayout(Direction::Down) {}
};

class CLayoutRow : public CLayout
{
public:
    CLayoutRow() : CLayout(Direction::Across) {}
};

} // namespace CorvaneClient
