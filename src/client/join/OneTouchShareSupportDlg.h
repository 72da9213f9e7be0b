// The start of a support session: the client was started to create a meeting at once and share the desktop with a
// support representative. It proposes a meeting name, asks for the user's name, and on OK creates the meeting.
#pragma once

#include "client/controls/PngAwareStatic.h"
#include "foundation/Timerable.h"
#include "framework/Dialog.h"

namespace CorvaneClient
{

class COneTouchShareSupportDlg : public CDialog, private CTimerable
{
public:
    // The result when OK was pressed while the conference server was not in the meeting: the link was closed.
    static constexpr int kNotInMeeting = 3;

    COneTouchShareSupportDlg();
    ~COneTouchShareSupportDlg() override;

    // "Quelm" and up to four digits of a random number.
    static std::wstring GenerateMeetingName(int randomNumber);

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(int timerId) override;
    void LocalizeAndLayout();
    void ShowInputError(const wchar_t* text, int focusId);

    std::wstring m_userName;
    std::wstring m_meetingName;
    CPngAwareStatic m_picture;
};

} // namespace CorvaneClient
