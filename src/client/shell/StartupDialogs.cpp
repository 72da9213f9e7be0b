/*
 * Fills three modal dialogs with localised text, lays out their buttons and turns clicks into the
 * result that ends the dialog. Each constructor stores what the text depends on and binds the
 * commands; the controls are touched in OnInitDialog, after the base class has run. Translated
 * captions differ in width, so a shared helper sizes and centres the button row. The board dialog
 * also adapts its height to its text and to whether there is a download address.
 */
#include "client/shell/StartupDialogs.h"

#include "client/shell/ShellExecute.h"
#include "controls/ControlPlacement.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "registrations/DeploymentSettings.h"
#include "registrations/ProductConstants.h"
#include "resources/shell/ShellIds.h"

namespace CorvaneClient
{
namespace
{
constexpr int kButtonGap = 8;

struct CaptionedButton
{
    int id;
    std::wstring caption;
};

// Works in two passes, because the left edge of the first button depends on the final width of the
// whole row. Only the horizontal positions change; each button keeps its top from the template.
void SetCenteredButtons(CWindow dialog, std::initializer_list<CaptionedButton> buttons)
{
    // Starts one gap below zero, since the loop adds a gap for every button and the last one needs
    // none. Buttons of 75 and 90 give -8 + 83 + 98 = 173, which is 75 + 8 + 90.
    int rowWidth = -kButtonGap;
    for (const auto& [id, caption] : buttons)
    {
        const CWindow button = dialog.GetDlgItem(id);
        button.SetText(caption);
        // The button's present width is passed as the minimum, so a short caption does not shrink
        // it.
        SizeButtonToTextWithMinWidth(button, button.GetWindowRect().Width());
        rowWidth += button.GetWindowRect().Width() + kButtonGap;
    }

    // In a dialog 400 wide, a row of 173 starts at (400 - 173) / 2 = 113.
    int left = (dialog.GetWindowRect().Width() - rowWidth) / 2;
    for (const CaptionedButton& entry : buttons)
    {
        const CWindow button = dialog.GetDlgItem(entry.id);
        const CRect rect = button.GetRectInParent();
        button.SetPosition({left, rect.top});
        left += rect.Width() + kButtonGap;
    }
}
} // namespace

CCorvaneAlreadyRunningDlg::CCorvaneAlreadyRunningDlg(bool presenting, CWindow parent)
    : CDialog(IDD_ALREADY_RUNNING, parent), m_presenting(presenting)
{
    OnCommand(IDYES, [this] { EndDialog(IDYES); });
    OnCommand(IDNO, [this] { EndDialog(IDNO); });
}

bool CCorvaneAlreadyRunningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_presenting)
    {
        SetText(LoadLocalizedString(L"Already Presenting"));
        SetDlgItemText(IDC_STARTUP_TEXT, LoadLocalizedString(L"You are already presenting a meeting on this computer. "
                                                             L"Do you want to start another client?"));
    }
    else
    {
        SetText(LoadLocalizedString(L"Already Conferencing"));
        SetDlgItemText(
            IDC_STARTUP_TEXT,
            FormatLocalized(L"You are already running %s. Do you want to start another client?", kProductName));
    }
    SetCenteredButtons(this, {{IDYES, LoadLocalizedString(L"Yes")}, {IDNO, LoadLocalizedString(L"No")}});
    return true;
}

CColorDepthWarningDlg::CColorDepthWarningDlg(int bitsPerPixel, CWindow parent)
    : CDialog(IDD_COLOR_DEPTH_WARNING, parent), m_bitsPerPixel(bitsPerPixel)
{
    // Continue has an id of its own, which is translated here to the IDOK that the caller looks
    // for.
    OnCommand(IDC_COLOR_DEPTH_CONTINUE, [this] { EndDialog(IDOK); });
}

bool CColorDepthWarningDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetText(LoadLocalizedString(L"Color Depth Warning"));
    // The number of colours is two to the power of the depth: 8 bits per pixel show as 256.
    SetDlgItemText(IDC_COLOR_DEPTH_TEXT,
                   FormatLocalized(L"You are using a %d color display. It is recommended that you switch to True Color "
                                   L"or High Color and then restart %s software. Otherwise the image quality of your "
                                   L"shared desktop may be very poor.",
                                   1 << m_bitsPerPixel, kProductName));
    SetCenteredButtons(this, {{IDC_COLOR_DEPTH_CONTINUE, LoadLocalizedString(L"C&ontinue")},
                              {IDCANCEL, LoadLocalizedString(L"&Close")}});
    return true;
}

CBoardVersionDlg::CBoardVersionDlg(CWindow parent)
    : CDialog(IDD_BOARD_VERSION, parent), m_downloadPage(GetProductWebPageUrl(ProductWebPage::BoardSoftware))
{
    Bind(IDC_BOARD_VERSION_LINK, m_link);
    OnCommand(IDC_BOARD_VERSION_LINK, &CBoardVersionDlg::OnLinkClicked);
    // Enter on the link arrives as a message of its own and takes the same way as a click.
    OnMessage(kEnterOnLinkMessage, &CBoardVersionDlg::OnLinkClicked);
}

bool CBoardVersionDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetText(LoadLocalizedString(L"Incompatible Quelm Board Software Version"));
    // Without an address to show, the text does not offer the download.
    SetDlgItemText(IDC_STARTUP_TEXT,
                   m_downloadPage.empty()
                       ? FormatLocalized(L"The version of Quelm Board software on this computer does not fully support "
                                         L"%s software. You may experience problems when you write or draw.",
                                         kProductName)
                       : FormatLocalized(L"The version of Quelm Board software on this computer does not fully support "
                                         L"%s software. You may experience problems when you write or draw.\n\nYou can "
                                         L"download the free upgrade from the Quelm Technologies website at:",
                                         kProductName));
    m_link.SetText(m_downloadPage);
    m_link.Show(!m_downloadPage.empty());
    SetCenteredButtons(this, {{IDOK, LoadLocalizedString(L"OK")}});
    // Must come after the texts are set and the link is shown or hidden, because the height is
    // measured from them.
    FitToText();
    return true;
}

// The text is as tall as its lines, the link follows it when there is an address to show, and OK follows the last of
// them, with the template's gaps between: without the link its place stood empty above OK.
void CBoardVersionDlg::FitToText()
{
    // The three gaps are read before anything moves, as they exist only in the template's layout.
    // If the text ends at 60 and the link starts at 70, the gap is 10; once the text has grown to
    // 90, the link goes to 100.
    const CWindow text = GetDlgItem(IDC_STARTUP_TEXT);
    const CWindow ok = GetDlgItem(IDOK);
    const int gapBelowText = m_link.GetRectInParent().top - BottomOf(text);
    const int gapAboveButton = ok.GetRectInParent().top - BottomOf(m_link);
    const int bottomMargin = GetClientRect().bottom - BottomOf(ok);
    SizeWindowToText(text, true);
    CWindow last = text;
    if (!m_downloadPage.empty())
    {
        MoveTopEdgeTo(m_link, BottomOf(text) + gapBelowText);
        last = m_link;
    }
    MoveTopEdgeTo(ok, BottomOf(last) + gapAboveButton);
    SetClientSize(*this, {GetClientRect().Width(), BottomOf(ok) + bottomMargin});
}

// Cancelling gives the same result as OK, since the dialog only informs and its caller has nothing
// to decide.
void CBoardVersionDlg::OnCancel()
{
    EndDialog(IDOK);
}

void CBoardVersionDlg::OnLinkClicked()
{
    // The result is not used: the dialog closes whether or not the page opened. The call can hold
    // the dialog for as long as the launch timeout.
    ShellExecuteOnThread(nullptr, L"open", m_downloadPage);
    EndDialog(IDOK);
}

} // namespace CorvaneClient
