/*
 * Lets the local user leave several conversations at once. Showing the dialog sets its texts, lays
 * it out around the resulting button sizes and fills the list from the conversation model. Rows
 * and m_conversationIds are built side by side, so that a selected row leads back to its
 * conversation when the user confirms. Both buttons end by hiding the dialog, which can then be
 * shown again.
 */
#include "client/chat/ChatConversationListDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/chat/ConversationDataController.h"
#include "controls/ControlSizing.h"
#include "localisation/LocalizedString.h"
#include "resources/chat/ChatIds.h"

namespace CorvaneClient
{

CChatConversationListDlg::CChatConversationListDlg(CWindow parent)
    : CAutoHatchingDialog(IDD_CLOSE_CONVERSATIONS, parent)
{
    Bind(IDC_CLOSE_CONVERSATIONS_OK, m_ok);
    Bind(IDC_CLOSE_CONVERSATIONS_CANCEL, m_cancel);
    Bind(IDC_CLOSE_CONVERSATIONS_LIST, m_list);
    On<WM_SHOWWINDOW>(&CChatConversationListDlg::OnShowWindow);
    OnCommand(IDC_CLOSE_CONVERSATIONS_OK, &CChatConversationListDlg::OnCloseSelected);
    OnCommand(IDC_CLOSE_CONVERSATIONS_CANCEL, &CChatConversationListDlg::OnCancelButton);
    // Escape arrives as IDCANCEL, and so hides the dialog just as the button does.
    OnCommand(IDCANCEL, &CChatConversationListDlg::OnCancelButton);
}

bool CChatConversationListDlg::OnInitDialog()
{
    const bool result = CAutoHatchingDialog::OnInitDialog();
    m_list.InsertColumn(0, LoadLocalizedString(L"Conversation"), kColumnWidth);
    m_list.SetExtendedStyle(LVS_EX_FULLROWSELECT);
    return result;
}

void CChatConversationListDlg::OnShowWindow(bool shown, UINT)
{
    Default();
    if (!shown)
        return;
    // The order matters: ApplyTexts sizes the buttons to their texts, and Arrange measures those
    // buttons.
    ApplyTexts();
    Arrange();
    Fill();
}

void CChatConversationListDlg::ApplyTexts()
{
    SetText(LoadLocalizedString(L"Close Conversations"));
    m_ok.SetText(LoadLocalizedString(L"Close Selected Conversations"));
    m_cancel.SetText(LoadLocalizedString(L"Cancel"));
    SizeButtonToText(m_ok);
    SizeButtonToText(m_cancel);
}

// With an OK button of 160 by 25 and a Cancel button 80 wide, the dialog is 300 wide, the list
// runs from 15 to 280, and Cancel from 200 to 280, flush with the list. The list ends at 155 and
// the buttons start at 170.
void CChatConversationListDlg::Arrange()
{
    const CSize ok = m_ok.GetClientRect().Size();
    const int cancelWidth = m_cancel.GetClientRect().Width();
    const int buttons = ok.cx + cancelWidth;
    MoveWindow({0, 0, buttons + kDialogExtraWidth, kDialogHeight});
    m_list.MoveWindow({kOuterMargin, kOuterMargin, kOuterMargin + buttons + kButtonGap, kListBottom - ok.cy});
    m_list.SetColumnWidth(0, buttons + kColumnMargin);
    const int top = kButtonBottom - ok.cy;
    m_ok.MoveWindow({kOuterMargin, top, kOuterMargin + ok.cx, top + ok.cy});
    const int cancelLeft = ok.cx + kOuterMargin + kButtonGap;
    m_cancel.MoveWindow({cancelLeft, top, cancelLeft + cancelWidth, top + ok.cy});
}

void CChatConversationListDlg::Fill()
{
    m_conversationIds.clear();
    m_list.DeleteAllItems();
    const auto* chat = g_pControllerManager->GetConversationDataController();
    if (!chat)
        return;
    const std::vector<std::uint32_t> ids = chat->GetModel().GetConversationIds();
    // The first id is left out, so row 0 stands for ids[1].
    for (size_t i = 1; i < ids.size(); ++i)
    {
        std::wstring names = chat->GetConversationUserNames(ids[i]);
        if (names.empty())
            names = LoadLocalizedString(L"No Users");
        m_list.InsertItem(m_list.GetItemCount(), names);
        m_conversationIds.push_back(ids[i]);
    }
}

void CChatConversationListDlg::OnCloseSelected()
{
    // Leaving a conversation changes the model, not this list, whose rows stay as they were when it was shown.
    const std::vector<int> selected = m_list.GetSelItems();
    const std::uint32_t localId = g_pControllerManager->GetMyUserId();
    for (const int row : selected)
    {
        // Guards the lookup against a row without an id, and keeps the user in the meeting's own
        // conversation.
        if (row < 0 || row >= static_cast<int>(m_conversationIds.size()) ||
            m_conversationIds[row] == kMeetingConversationId)
            continue;
        if (auto* chat = g_pControllerManager->GetConversationDataController())
            chat->RemoveUser(m_conversationIds[row], localId, false);
    }
    ShowWindow(SW_HIDE);
}

} // namespace CorvaneClient
