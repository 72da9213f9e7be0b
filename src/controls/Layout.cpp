/*
 * Places items one after another along a layout's direction and sizes windows to match.
 * Recalculate does the work in two passes: Place sizes and moves each item and reports its extent,
 * then StretchFillItems widens the fill items to the largest breadth found. A nested layout is
 * recalculated by its parent during the first pass. The Fit methods use the stored size, so
 * Recalculate has to come before them.
 */
#include "controls/Layout.h"

#include "controls/ControlSizing.h"

namespace CorvaneClient
{

namespace
{
constexpr CSize kChildMargin(10, 10);

void ApplyAutoSize(CWindow window, AutoSize autoSize)
{
    switch (autoSize)
    {
    case AutoSize::Text:
    case AutoSize::WrappedText:
        return SizeWindowToText(window, autoSize == AutoSize::WrappedText);
    case AutoSize::Button:
        return SizeButtonToText(window);
    case AutoSize::TextWidth:
        return SizeWindowToTextWidth(window);
    case AutoSize::None:
        return;
    }
}
} // namespace

void CLayout::AddWindow(CWindow window, float spacingAfter, bool fill, AutoSize autoSize, bool recalculate)
{
    Add({Control{window, autoSize, fill}, spacingAfter}, recalculate);
}

// Only the pointer is kept, so the nested layout must outlive this one; items added to it later
// still count.
void CLayout::AddLayout(CLayout& layout, float spacingAfter, bool recalculate)
{
    Add({&layout, spacingAfter}, recalculate);
}

void CLayout::AddSpacer(int width, int height, float spacingAfter, bool recalculate)
{
    Add({CSize(width, height), spacingAfter}, recalculate);
}

// Without `recalculate` nothing moves and GetSize keeps its old value, so many items can be added
// for one pass at the end.
void CLayout::Add(const Item& item, bool recalculate)
{
    m_items.push_back(item);
    if (recalculate)
        Recalculate();
}

int CLayout::SetOrigin(int x, int y, bool recalculate)
{
    m_origin = {x, y};
    return recalculate ? Recalculate() : 0;
}

bool CLayout::SetOriginFromFirstItem(bool recalculate)
{
    const std::optional<CPoint> position = FindFirstPosition();
    if (position)
        SetOrigin(position->x, position->y, recalculate);
    return position.has_value();
}

// For a nested layout this also sets that layout's origin, down to the first control, but moves no
// window.
std::optional<CPoint> CLayout::FindFirstPosition()
{
    if (m_items.empty())
        return std::nullopt;
    const auto& first = m_items.front().content;
    if (const auto* nested = std::get_if<CLayout*>(&first); nested && (*nested)->SetOriginFromFirstItem())
        return (*nested)->GetOrigin();
    if (const auto* control = std::get_if<Control>(&first); control && control->window.GetParent())
        return control->window.GetRectInParent().TopLeft();
    return std::nullopt;
}

int CLayout::Recalculate()
{
    float length = 0;
    int breadth = 0;
    for (const Item& item : m_items)
    {
        // The length stays a float so that fractions add up: items 20 long with a spacing of 2.5
        // start at 0, 22 and 45.
        const std::optional<CSize> size = Place(item, m_origin + Orient({static_cast<int>(length), 0}));
        if (!size)
            continue;
        const CSize extent = Orient(*size);
        length += static_cast<float>(extent.cx) + item.spacingAfter;
        breadth = std::max<int>(breadth, extent.cy);
    }
    // Has to wait until all items are placed, since the last one may be the broadest.
    StretchFillItems(breadth);
    m_size = Orient({static_cast<int>(length), breadth});
    return m_size.cy;
}

// Returns the item's size; none for a control that has no window.
std::optional<CSize> CLayout::Place(const Item& item, CPoint position)
{
    if (const auto* spacer = std::get_if<CSize>(&item.content))
        return *spacer;
    if (const auto* nested = std::get_if<CLayout*>(&item.content))
    {
        (*nested)->SetOrigin(position.x, position.y, true);
        // Valid only because SetOrigin has just recalculated the nested layout.
        return (*nested)->GetSize();
    }

    const Control& control = std::get<Control>(item.content);
    if (!control.window.IsWindow())
        return std::nullopt;
    ApplyAutoSize(control.window, control.autoSize);
    control.window.SetPosition(position);
    return control.window.GetWindowRect().Size();
}

void CLayout::StretchFillItems(int breadth) const
{
    for (const Item& item : m_items)
    {
        const auto* control = std::get_if<Control>(&item.content);
        if (!control || !control->fill)
            continue;
        const int length = Orient(control->window.GetWindowRect().Size()).cx;
        control->window.SetSize(Orient({length, breadth}));
    }
}

void CLayout::FitDialogToLayout(CWindow dialog) const
{
    // The borders and title bar, which SetSize counts but the client area does not.
    const CSize frame = dialog.GetWindowRect().Size() - dialog.GetClientRect().Size();
    dialog.SetSize(CSize(m_origin.x, m_origin.y) + m_size + frame);
}

// The child's corner stays put, and the origin serves as its left and top margin: origin (8, 16)
// and size 100 by 50 give 118 by 76.
void CLayout::FitChildToLayout(CWindow child, CWindow parent) const
{
    const CPoint corner = GetWindowRectInParent(child, parent).TopLeft();
    child.MoveWindow({corner, CSize(m_origin.x, m_origin.y) + m_size + kChildMargin});
}

} // namespace CorvaneClient
