// What the conference window's keys and links do.
#include "client/conference/ConferenceWindow.h"

#include "client/audio/AudioSettingsPage.h"
#include "client/options/ConferenceSettingsPage.h"
#include "client/options/LanguagesPage.h"
#include "client/shell/ClientApp.h"
#include "client/shell/OnlineHelp.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/audio/AudioInfoController.h"
#include "controllers/sharing/HostInfoClientController.h"
#include "controllers/windows/ConferenceWindowUIController.h"
#include "controllers/windows/CorvaneTabController.h"
#include "controls/ClientMessageBoxes.h"
#include "controls/CorvaneModal.h"
#include "framework/WinApp.h"
#include "localisation/LocalizedString.h"
#include "resources/conference/ConferenceWindowIds.h"
#include "sharing/dialogs/SharingStart.h"
#include "sharing/dialogs/ViewingOptionsPage.h"

namespace CorvaneClient
{
namespace
{

// The Options sheet that is open from a conference window, for retitling its pages when the language changes.
CPropertySheet* g_openOptionsSheet = nullptr;

void SelectToolIfAllowed(void (CCurrentToolController::*select)(int), int displayId)
{
    if (g_pControllerManager->CanUseAnnotationTools(false))
        (g_pControllerManager->GetCurrentToolController()->*select)(displayId);
}
} // namespace

void CConferenceWindow::AddCommands()
{
    OnCommand(ID_CONFERENCE_PARTICIPANTS,
              [this] { g_pControllerManager->GetCorvaneTabController()->ActivateParticipantsButton(GetDisplayId()); });
    OnCommand(ID_CONFERENCE_SHARE_DESKTOP, &CConferenceWindow::OnShareDesktop);
    OnCommand(ID_CONFERENCE_ERASER,
              [this] { SelectToolIfAllowed(&CCurrentToolController::SelectEraser, GetDisplayId()); });
    OnCommand(ID_CONFERENCE_HIGHLIGHTER,
              [this] { SelectToolIfAllowed(&CCurrentToolController::SelectHighlighter, GetDisplayId()); });
    OnCommand(ID_CONFERENCE_CURSOR,
              [this] { SelectToolIfAllowed(&CCurrentToolController::SelectCursor, GetDisplayId()); });
    OnCommand(ID_CONFERENCE_PEN, [this] { SelectToolIfAllowed(&CCurrentToolController::SelectPen, GetDisplayId()); });
    OnCommand(ID_CONFERENCE_FULL_SCREEN,
              [] { g_pControllerManager->GetConferenceWindowUIController()->ToggleFullScreen(kAllWindows); });
    OnCommand(ID_CONFERENCE_AUDIO_PANEL,
              [this] { g_pControllerManager->GetCorvaneTabController()->TogglePanel(GetDisplayId()); });
    OnCommand(ID_CONFERENCE_OPTIONS, &CConferenceWindow::OnOptions);
    OnCommand(ID_CONFERENCE_AUDIO_WINDOW,
              [] { g_pControllerManager->GetAudioInfoController()->ShowAudioWindowIfNeeded(); });
    OnCommand(IDC_CONFERENCE_HELP_LINK, STN_CLICKED, [] { OpenWhatsNew(); });
    OnMessage(kEnterOnLinkMessage, [] { OpenWhatsNew(); });
    OnCommand(kHelpCommand, [] { OpenHelp(); });
}

void CConferenceWindow::OnShareDesktop()
{
    if (g_pControllerManager->CanShareDesktop() && HandleTryToStartSharing())
        g_pControllerManager->GetHostInfoClientController()->RequestToShare();
}

void CConferenceWindow::OnOptions()
{
    g_openOptionsSheet = nullptr;
    CCorvaneModalPropertySheet sheet(LoadLocalizedString(L"Options"), GetMessageBoxParent());
    CConferenceSettingsPage meetingSettings;
    CAudioSettingsPage audio;
    CViewingOptionsPage viewing;
    CLanguagesPage languages;
    for (COptionsPage* page : std::initializer_list<COptionsPage*>{&meetingSettings, &audio, &viewing, &languages})
    {
        page->SetTitle(page->GetLocalizedTitle());
        sheet.AddPage(*page);
    }
    g_openOptionsSheet = &sheet;
    sheet.DoModal();
    g_openOptionsSheet = nullptr;
}

// The titles of the open sheet's tabs, in the language that has just been loaded.
void RetitleOpenOptionsSheet()
{
    if (!g_openOptionsSheet || !g_openOptionsSheet->IsWindow())
        return;
    g_openOptionsSheet->SetTitle(LoadLocalizedString(L"Options"));
    const CWindow tabs = g_openOptionsSheet->GetTabControl();
    for (int index = 0; index < g_openOptionsSheet->GetPageCount(); ++index)
    {
        auto* page = dynamic_cast<COptionsPage*>(g_openOptionsSheet->GetPage(index));
        if (!page)
            continue;
        std::wstring title = page->GetLocalizedTitle();
        TCITEMW item{};
        item.mask = TCIF_TEXT;
        item.pszText = title.data();
        tabs.Send(TCM_SETITEMW, index, &item);
    }
}

} // namespace CorvaneClient
