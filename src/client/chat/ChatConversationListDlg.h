// "Close Conversations": lists the private conversations, and the local user leaves those that are selected. It is
// modeless, hidden until asked for, and filled afresh each time it is shown.
#pragma once

#include "controls/AutoHatching.h"
#include "framework/CommonControls.h"
#include "framework/Controls.h"

#include <cstdint>
#include <vector>

namespace CorvaneClient
{

class CChatConversationListDlg : public CAutoHatchingDialog
{
public:
    explicit CChatConversationListDlg(CWindow parent);

protected:
    bool OnInitDialog() override;

private:
    static constexpr int kColumnWidth = 200;
    static constexpr int kOuterMargin = 15;
    static constexpr int kButtonGap = 25;
    static constexpr int kDialogExtraWidth = 60;
    static constexpr int kDialogHeight = 230;
    static constexpr int kListBottom = 180;
    static constexpr int kButtonBottom = 195;
    static constexpr int kColumnMargin = 10;

    void OnShowWindow(bool shown, UINT reason);
    void ApplyTexts();
    void Arrange();
    void Fill();
    void OnCloseSelected();
    void OnCancelButton() { ShowWindow(SW_HIDE); }

    CButton m_ok;
    CButton m_cancel;
    CListCtrl m_list;
    std::vector<std::uint32_t> m_conversationIds;
};

} // namespace CorvaneClient
