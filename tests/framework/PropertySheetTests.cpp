#include "framework/PropertySheet.h"
#include "framework/TestWindows.h"

namespace
{
constexpr int kValue = 100;

class CPage : public CPropertyPage
{
public:
    CPage(const std::wstring& title, DWORD wizardButtons = 0)
        : CPropertyPage(CDialogTemplate(title, WS_CHILD | WS_CAPTION | DS_SETFONT, {0, 0, 200, 100})
                            .AddControl(L"Edit", kValue, L"", WS_TABSTOP | WS_BORDER, {5, 5, 150, 19})),
          m_wizardButtons(wizardButtons)
    {
        Bind(kValue, value);
        OnCommand(kValue, EN_CHANGE, [this] { SetModified(!GetDlgItemText(kValue).empty()); });
    }

    bool OnSetActive() override
    {
        if (GetSheet()->IsWizard())
            GetSheet()->SetWizardButtons(m_wizardButtons);
        return true;
    }
    LRESULT OnWizardNext() override { return GetDlgItemText(kValue).empty() ? kStayOnPage : kNeighbouringPage; }
    bool OnApply() override
    {
        events.push_back("apply");
        return value != L"bad";
    }
    void OnCancel() override { events.push_back("cancel"); }

    std::wstring value;
    Events events;

private:
    DWORD m_wizardButtons;
};
} // namespace

TEST(PropertySheet, AWizardWalksItsPagesToFinish)
{
    CPage first(L"Setup", PSWIZB_NEXT), last(L"Setup", PSWIZB_BACK | PSWIZB_FINISH);
    CPropertySheet wizard;
    wizard.SetWizardMode();
    wizard.AddPage(first);
    wizard.AddPage(last);

    CModalScript script;
    script.When(L"Setup", [&](CWindow window) {
        EXPECT_FALSE(window.GetDlgItem(CPropertySheet::kBackButton).IsEnabled());
        ClickControl(window, CPropertySheet::kNextButton);
        EXPECT_EQ(wizard.GetActivePage(), &first);
        Type(FindControl(window, kValue), L"one");
        ClickControl(window, CPropertySheet::kNextButton);
        EXPECT_EQ(wizard.GetActivePage(), &last);
        Type(FindControl(window, kValue), L"two");
        SaveScreenshot(window, L"framework-wizard");
        ClickControl(window, CPropertySheet::kFinishButton);
    });
    EXPECT_EQ(wizard.DoModal(), CPropertySheet::kFinishButton);
    EXPECT_EQ(first.value + last.value, L"onetwo");

    script.When(L"Setup", [](CWindow window) { PressKey(FindControl(window, kValue), VK_ESCAPE); });
    EXPECT_EQ(wizard.DoModal(), IDCANCEL);
    EXPECT_THAT(first.events, ElementsAre("cancel"));
}

TEST(PropertySheet, AppliesModifiedPagesAndStaysOpenWhenOneRefuses)
{
    CPage audio(L"Audio"), unseen(L"Video");
    CPropertySheet sheet(L"Options");
    sheet.AddPage(audio);
    sheet.AddPage(unseen);

    CModalScript script;
    script.When(L"Options", [&](CWindow window) {
        const CWindow apply = window.GetDlgItem(CPropertySheet::kApplyButton);
        EXPECT_FALSE(apply.IsEnabled());
        Type(FindControl(window, kValue), L"bad");
        ClickControl(window, IDOK);
        ReplaceText(FindControl(window, kValue), L"good");
        SaveScreenshot(window, L"framework-sheet");
        Click(apply);
        EXPECT_FALSE(apply.IsEnabled());
        ClickControl(window, IDOK);
    });
    EXPECT_EQ(sheet.DoModal(), IDOK);
    EXPECT_THAT(audio.events, ElementsAre("apply", "apply", "apply"));
    EXPECT_THAT(unseen.events, ElementsAre());

    script.When(L"Options", [](CWindow window) { window.Post(WM_SYSCOMMAND, SC_CLOSE); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
    script.When(L"Options", [](CWindow window) { ::DestroyWindow(window); });
    EXPECT_EQ(sheet.DoModal(), IDCANCEL);
}

TEST(PropertySheet, ModelessTakesItsStylesAndTheRowsOfADerivedClass)
{
    CPage audio(L"Audio"), video(L"Video");
    COpen<CPropertySheet> sheet(L"Options");
    bool created = false;
    sheet.On<WM_CREATE>([&] { created = true; });
    sheet.OnCommand(IDOK, [&] { sheet.Show(false); });
    sheet.AddPage(audio);
    ASSERT_TRUE(sheet.Create(nullptr, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, WS_EX_TOPMOST));
    EXPECT_TRUE(created);
    EXPECT_FALSE(sheet.IsVisible());
    EXPECT_TRUE(sheet.GetExStyle() & WS_EX_TOPMOST);

    sheet.AddPage(video);
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_TRUE(video.IsWindow());
    sheet.Show();
    ClickControl(sheet, IDOK);
    EXPECT_TRUE(sheet.IsWindow() && !sheet.IsVisible());

    sheet.Show();
    ClickControl(sheet, IDCANCEL);
    EXPECT_FALSE(sheet.IsWindow() || video.IsWindow());
}
