// Asks for a telephone number and has the meeting's telephone conference dial it: the local user's own number, when
// the conference starts or somebody asked for the user's presence, or an external participant's. Only the digits of
// the number are kept, and one of fewer than ten is never dialled. The recent numbers of each kind are offered first.
#pragma once

#include "controls/CorvaneModal.h"
#include "framework/Controls.h"

namespace CorvaneClient
{

enum class DialOutMode
{
    ConferenceStarted = 0,   // phone the local user
    ExternalParticipant = 1, // phone somebody who is not in the meeting
    PresenceRequested = 2,   // phone the local user, whom another participant asked to call in
};

class CPromptToDialOutDlg : public CCorvaneModalDialog
{
public:
    static constexpr std::size_t kMinDialDigits = 10;

    CPromptToDialOutDlg(CWindow parent, DialOutMode mode);

    // The number field's text without anything but the digits 0 to 9.
    std::wstring GetDialDigits() const;
    bool HasDialableNumber() const { return GetDialDigits().size() >= kMinDialDigits; }

private:
    bool OnInitDialog() override;
    void FillRecentNumbers();
    void UpdateTextsAndLayout();
    void SetTexts();
    void PlaceControls();

    void OnEditChangeNumber();
    void OnSelChangeNumber();
    void KeepDigitsOnly(const std::wstring& text, int caret);
    void OnDial();
    void RememberNumber(const std::wstring& digits) const;
    bool IsOwnNumber() const;

    CStatic m_message;
    CStatic m_label;
    CComboBox m_number;
    CButton m_change;
    CButton m_dial;
    CButton m_close;
    const DialOutMode m_mode;
};

// Only the digits, in their order.
std::wstring KeepDialDigits(const std::wstring& text);

} // namespace CorvaneClient
