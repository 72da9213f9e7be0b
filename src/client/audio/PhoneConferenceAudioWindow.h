// Tells the participants how to join the meeting's telephone bridge: its number and access code beside a telephone
// and a bold title, and, where the conference itself can place calls, a button that has it phone somebody. It shows
// the service's telephone conference, or the owner's own bridge while the owner shares its details. The parent places
// and hides it; the numbers shown are user data.
#pragma once

#include "controls/PngAwareStatic.h"
#include "controls/RotatableStatic.h"
#include "controls/TextIconButton.h"
#include "framework/Gdi.h"
#include "framework/Wnd.h"
#include "models/application/LanguageInfo.h"
#include "models/audio/AudioInfo.h"

namespace CorvaneClient
{

class CPhoneConferenceAudioWindow : public CWnd
{
public:
    CPhoneConferenceAudioWindow();
    ~CPhoneConferenceAudioWindow() override;

    // In pixels: what the labels and values need, as of the last layout; 0 before it.
    int GetPreferredWidth() const { return m_preferredWidth; }
    // In pixels: what the two lines of details need, with the dial button below them where there is one.
    int GetPreferredHeight() const;

    // For tests: the texts shown, and the dial button.
    std::wstring GetNumberText() const { return m_numberValue.GetText(); }
    std::wstring GetCodeText() const { return m_codeValue.GetText(); }
    CWindow GetDialButton() const { return m_dialButton; }

private:
    int OnCreate();
    void OnDestroy();
    void OnSize(UINT type, CSize client);
    void OnPaint();
    HBRUSH OnCtlColor(CDC dc, HWND control);
    void OnDial();

    void CreateStatic(CRotatableStatic& control, const std::wstring& text, DWORD style, UINT id);
    void ShowBridgeDetails();
    void SetTexts();
    void UpdateTexts();
    void RecalcLayout();
    void Refresh();

    void OnAudioInfoUpdate(AudioHint hint);
    void OnLanguageUpdate(LanguageHint hint);

    CRotatableStatic m_numberLabel;
    CRotatableStatic m_codeLabel;
    CRotatableStatic m_numberValue;
    CRotatableStatic m_codeValue;
    CTextIconButton m_dialButton;
    CPngAwareStatic m_icon;
    CStatic m_title;
    CFont m_titleFont;
    CFont m_verticalFont;
    int m_preferredWidth = 0;

    IAudioInfoObserver m_audioInfo{this, &CPhoneConferenceAudioWindow::OnAudioInfoUpdate};
    ILanguageObserver m_language{this, &CPhoneConferenceAudioWindow::OnLanguageUpdate};
};

} // namespace CorvaneClient
