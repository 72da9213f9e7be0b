#include "client/join/ConferenceDetailsDlg.h"

#include "controls/ControlSizing.h"
#include "controls/Layout.h"
#include "localisation/LocalizedString.h"
#include "resources/join/JoinIds.h"

namespace CorvaneClient
{
namespace
{
constexpr int kMargin = 10;
constexpr float kItemSpacing = 10;
constexpr float kRowGaps[] = {10, 5, 15, 10, 10};
} // namespace

CConferenceDetailsDlg::CConferenceDetailsDlg(CWindow parent) : CDialog(IDD_MEETING_DETAILS_HELP, parent) {}

bool CConferenceDetailsDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    LocalizeAndLayout();
    return false;
}

void CConferenceDetailsDlg::LocalizeAndLayout()
{
    SetText(LoadLocalizedString(L"Finding Your Meeting Information"));
    SetDlgItemText(IDC_DETAILS_INTRODUCTION,
                   LoadLocalizedString(L"You can find your meeting information the following ways:"));
    SetDlgItemText(IDC_DETAILS_PARAGRAPH_1,
                   LoadLocalizedString(L"If you're in a meeting room equipped with Quelm Zorbel software, locate the "
                                       L"meeting name and password in the center of the Menu Bar at the top or "
                                       L"bottom of the interactive display."));
    SetDlgItemText(IDC_DETAILS_PARAGRAPH_2, LoadLocalizedString(L"If you're connecting remotely, contact the meeting "
                                                                L"owner for the meeting name and password."));
    SetDlgItemText(IDC_DETAILS_PARAGRAPH_3,
                   LoadLocalizedString(L"If you have access to e-mail, check for a message from the meeting owner "
                                       L"containing a link to the meeting, as well as the meeting password."));
    // The numbers are the same in every language.
    SetDlgItemText(IDC_DETAILS_NUMBER_1, L"1.");
    SetDlgItemText(IDC_DETAILS_NUMBER_2, L"2.");
    SetDlgItemText(IDC_DETAILS_NUMBER_3, L"3.");

    const CWindow picture = GetDlgItem(IDC_DETAILS_PICTURE);
    BITMAP bitmap{};
    const auto image = reinterpret_cast<HBITMAP>(picture.Send(STM_GETIMAGE, IMAGE_BITMAP));
    if (image && GetObjectW(image, sizeof bitmap, &bitmap))
        picture.SetSize({bitmap.bmWidth, bitmap.bmHeight});

    const CWindow number1 = GetDlgItem(IDC_DETAILS_NUMBER_1);
    SizeWindowToText(number1, false);
    CLayoutRow rows[5];
    rows[0].AddWindow(GetDlgItem(IDC_DETAILS_INTRODUCTION), kItemSpacing, true, AutoSize::Text);
    rows[1].AddWindow(number1, kItemSpacing, true, AutoSize::Text);
    rows[1].AddWindow(GetDlgItem(IDC_DETAILS_PARAGRAPH_1), kItemSpacing, true, AutoSize::WrappedText);
    rows[2].AddSpacer(number1.GetRectInParent().Width(), number1.GetRectInParent().Height(), kItemSpacing);
    rows[2].AddWindow(picture, kItemSpacing, true);
    rows[3].AddWindow(GetDlgItem(IDC_DETAILS_NUMBER_2), kItemSpacing, true, AutoSize::Text);
    rows[3].AddWindow(GetDlgItem(IDC_DETAILS_PARAGRAPH_2), kItemSpacing, true, AutoSize::WrappedText);
    rows[4].AddWindow(GetDlgItem(IDC_DETAILS_NUMBER_3), kItemSpacing, true, AutoSize::Text);
    rows[4].AddWindow(GetDlgItem(IDC_DETAILS_PARAGRAPH_3), kItemSpacing, true, AutoSize::WrappedText);

    CLayoutColumn column;
    for (std::size_t row = 0; row < std::size(rows); ++row)
        column.AddLayout(rows[row], kRowGaps[row]);
    column.SetOrigin(kMargin, kMargin, true);
    column.FitDialogToLayout(*this);
}

} // namespace CorvaneClient
