/*
 * Arranges a label and two buttons in a host dialog through a row nested in a column, and compares
 * the places they get with computed ones. A test adds the items first and then takes the origin
 * from the first control; with true passed, that call also moves the controls. Fitting the dialog
 * comes last, as it needs the finished layout. FindLayoutFaults judges the dialog independently,
 * and its own findings are tested too.
 */
#include "controls/ControlSizing.h"
#include "controls/ControlTest.h"
#include "controls/Layout.h"
#include "framework/Controls.h"
#include "registrations/LayoutMetrics.h"
#include "support/LayoutCheck.h"

namespace CorvaneClient
{
namespace
{
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class Layout : public testing::Test
{
protected:
    Layout()
    {
        // The buttons differ in height, 24 and 30, so that a stretched one can be told from one
        // left as made.
        label.Create(L"Leave?", WS_VISIBLE, {7, 9, 157, 29}, host);
        ok.Create(L"OK", WS_VISIBLE, {0, 100, 50, 124}, host);
        cancel.Create(L"Cancel", WS_VISIBLE, {60, 100, 110, 130}, host);
    }

    // A place given in pixels at 96 dpi, on this screen.
    static CRect Scaled(const CRect& place)
    {
        return {ScaleToScreenDpi(place.left), ScaleToScreenDpiY(place.top), ScaleToScreenDpi(place.right),
                ScaleToScreenDpiY(place.bottom)};
    }
    // The controls as large as their texts need on this screen; at 96 dpi as made.
    void GrowWithTheScreen()
    {
        label.MoveWindow(Scaled({7, 9, 157, 29}));
        ok.MoveWindow(Scaled({0, 100, 50, 124}));
        cancel.MoveWindow(Scaled({60, 100, 110, 130}));
    }

    // The host is declared before the controls, its children, and so is destroyed after them.
    CHostDialog host;
    CStatic label;
    CButton ok, cancel;
    CLayoutRow row;
    CLayoutColumn column;
};

TEST_F(Layout, StacksNestedItemsAndStretchesThoseThatFill)
{
    row.AddWindow(ok, 2.5F, true);
    row.AddWindow(nullptr, 50);
    row.AddSpacer(1, 0, 2.5F);
    row.AddWindow(cancel);
    column.AddWindow(label, 4, true);
    column.AddSpacer(300, 0);
    column.AddLayout(row, 5);
    ASSERT_TRUE(column.SetOriginFromFirstItem(true));

    // The label is stretched to the spacer's 300 and ends at 7 + 300 = 307. The row starts at 29 +
    // 4 = 33, where ok grows from 24 to the 30 of cancel. The gaps of 2.5, 1 and 2.5 are summed
    // before rounding, so cancel starts at 57 + 6 = 63. The null window adds nothing, not even its
    // 50.
    EXPECT_EQ(label.GetRectInParent(), CRect(7, 9, 307, 29));
    EXPECT_EQ(ok.GetRectInParent(), CRect(7, 33, 57, 63));
    EXPECT_EQ(cancel.GetRectInParent(), CRect(63, 33, 113, 63));
    column.FitDialogToLayout(host);
    // The margin after the last item counts as well: 63 + 5 = 68.
    EXPECT_EQ(host.GetClientRect().Size(), CSize(307, 68));
}

TEST_F(Layout, TakesItsOriginOnlyFromAControl)
{
    EXPECT_FALSE(column.SetOriginFromFirstItem());
    column.AddLayout(row);
    EXPECT_FALSE(column.SetOriginFromFirstItem());
    // The row is filled after the column took it, so the column has to refer to this row and not
    // to a copy.
    row.AddWindow(cancel);
    EXPECT_TRUE(column.SetOriginFromFirstItem());
    EXPECT_EQ(column.GetOrigin(), CPoint(60, 100));
}

TEST_F(Layout, ReflowsForLongerTexts)
{
    GrowWithTheScreen();
    label.SetText(L"Do you really want to leave this meeting, although you are the one who is presenting?");
    cancel.SetText(L"No, stay in the meeting");
    ASSERT_THAT(FindLayoutFaults(host), ElementsAre(HasSubstr("clips"), HasSubstr("clips")));

    row.AddWindow(ok, 8, false, AutoSize::Button);
    row.AddWindow(cancel, 8, false, AutoSize::Button);
    column.AddWindow(label, 8, false, AutoSize::WrappedText);
    column.AddLayout(row, 8);
    column.SetOriginFromFirstItem(true);
    column.FitDialogToLayout(host);

    EXPECT_THAT(FindLayoutFaults(host), IsEmpty());
    // Wrapped text makes the label higher and leaves its width of 150 alone, while the buttons
    // take their widths from their texts.
    EXPECT_EQ(label.GetWindowRect().Width(), ScaleToScreenDpi(150));
    EXPECT_LT(ok.GetWindowRect().Width(), cancel.GetWindowRect().Width());
}

TEST_F(Layout, AWordThatCannotWrapWidensItsLabel)
{
    label.SetText(std::wstring(60, L'W'));
    SizeWindowToText(label, true);
    EXPECT_GT(label.GetWindowRect().Width(), GetTextWidthInWindow(label.GetText(), label));
}

TEST_F(Layout, TheCheckFindsOverlapsStraysAndUnsetTexts)
{
    CButton group;
    group.Create(L"Group", WS_VISIBLE | BS_GROUPBOX, Scaled({0, 80, 200, 140}), host);
    GrowWithTheScreen();
    // The group box encloses both buttons, which must not count as an overlap.
    EXPECT_THAT(FindLayoutFaults(host), IsEmpty());

    label.SetText(L"NOTSET");
    label.SetPosition({-1, 0});
    // Two pixels that differ at 96 dpi stay apart when scaled up: cancel now starts at 49, before
    // the right edge of ok at 50.
    cancel.SetPosition(Scaled({49, 100, 49, 100}).TopLeft());
    EXPECT_THAT(FindLayoutFaults(host),
                ElementsAre(HasSubstr("reaches out"), HasSubstr("no text"), HasSubstr("overlaps")));
}
} // namespace
} // namespace CorvaneClient
