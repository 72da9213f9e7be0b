// "Close a microphone": shown when somebody is to get the microphone while the meeting's limit of open microphones is
// reached. It lists who was talking when it was built, and gives the one whose microphone the user chose to close.
#pragma once

#include "controls/CorvaneModal.h"
#include "controls/PngAwareStatic.h"
#include "framework/Controls.h"

#include <cstdint>
#include <vector>

namespace CorvaneClient
{

class CStopOtherPersonTalkingDlg : public CCorvaneModalDialog
{
public:
    // The requester is the participant who is to get the microphone.
    CStopOtherPersonTalkingDlg(std::uint32_t requesterId, CWindow parent = {});

    // After DoModal: the participant whose microphone is to close, or 0 when the user chose nobody.
    std::uint32_t GetChosenId() const { return m_chosenId; }
    // Runs the dialog for the requester: the participant whose microphone is to close, or 0.
    static std::uint32_t ChooseMicrophoneToClose(std::uint32_t requesterId, CWindow parent = {});

private:
    bool OnInitDialog() override;
    void SetTexts();
    void PlaceControls();
    void OnCloseMic();
    void OnCancelButton();

    CStatic m_message;
    CListBox m_talkers;
    const std::uint32_t m_requesterId;
    std::uint32_t m_chosenId = 0;
    // In the order of the participant list, as they were at construction.
    std::vector<std::uint32_t> m_talkerIds;
    CPngAwareStatic m_icon;
    CButton m_closeMic;
    CButton m_cancel;
    CStatic m_listLabel;
};

} // namespace CorvaneClient
