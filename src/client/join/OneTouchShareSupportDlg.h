// Creates a meeting in which the user shares the desktop with a technical-support representative, modally: proposes a
// generated meeting name and asks for the user's name. IDOK means that the meeting is being created on the connected
// conferencing server; kNotConnected that it could not be, and the connection was dropped; IDCANCEL that the user
// gave up.
#pragma once

#include "controls/PngAwareStatic.h"
#include "foundation/Timerable.h"
#include "framework/Dialog.h"

namespace CorvaneClient
{

class COneTouchShareSupportDlg : public CDialog, private CTimerable
{
public:
    static constexpr int kNotConnected = 3;

    explicit COneTouchShareSupportDlg(CWindow parent = {});
    ~COneTouchShareSupportDlg() override;

    // The word Quelm followed by the first four digits of the number.
    static std::wstring MakeMeetingName(std::uint32_t number);

private:
    bool OnInitDialog() override;
    void OnOK() override;
    void OnTimer(int timerId) override;
    void LocalizeAndLayout();
    void FitTitle();
    void FitTelephonePicture();
    void CreateMeeting() const;

    std::wstring m_userName;
    std::wstring m_meetingName;
    CPngAwareStatic m_picture;
};

} // namespace CorvaneClient
