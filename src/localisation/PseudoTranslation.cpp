/*
 * Produces the pseudo-translated texts and switches the mode by a system-wide hot key.
 * InitPseudoTranslation reads the settings and, if the mode is offered, creates a window whose
 * procedure toggles the flag, stores it and broadcasts the change. The flag is this program's own
 * copy of the setting; it is read again when another program announces its exit and this one then
 * holds the key.
 */
#include "localisation/PseudoTranslation.h"

#include "registrations/RegisteredMessages.h"
#include "registrations/RegistryNames.h"
#include "settings/SettingsLibrary.h"

#include <algorithm>

namespace
{

constexpr wchar_t kWindowClass[] = L"Pseudo Hotkey Window";
constexpr int kHotKeyId = 1024;

struct Replacement
{
    wchar_t letter;
    const wchar_t* text;
};

constexpr Replacement kReplacements[] = {
    {L'a', L"ââ"}, {L'c', L"ç"}, {L'e', L"éé"}, {L'i', L"íí"}, {L'n', L"ñ"}, {L'o', L"óó"}, {L'u', L"üü"},
    {L'A', L"ÀÀ"}, {L'C', L"Ç"}, {L'E', L"ÉÉ"}, {L'I', L"ÍÍ"}, {L'N', L"Ñ"}, {L'O', L"ÓÓ"}, {L'U', L"ÜÜ"},
};

bool g_pseudoTranslationOn = false;

std::wstring AddAccents(std::wstring_view text)
{
    std::wstring accented;
    bool inPlaceholder = false;
    for (const wchar_t character : text)
    {
        // A placeholder is taken to last from "%" to the next space: "%d files" keeps "%d" and
        // accents the rest, while "%s:open" is not changed at all.
        inPlaceholder = character == L'%' || (inPlaceholder && character != L' ');
        const auto replacement = std::ranges::find(kReplacements, character, &Replacement::letter);
        if (inPlaceholder || replacement == std::end(kReplacements))
            accented += character;
        else
            accented += replacement->text;
    }
    return accented;
}

bool ReadSwitch(const wchar_t* name)
{
    return SettingsGetDWORD(SettingsScope::User, RegistryKey::kLanguage, name, 0) != 0;
}

void TogglePseudoTranslation()
{
    g_pseudoTranslationOn = !g_pseudoTranslationOn;
    // The setting is stored before the broadcast, so a program that reads it on that message gets
    // the new value. The message box comes last because it waits for the user.
    SettingsSetDWORD(SettingsScope::User, RegistryKey::kLanguage, RegistryValue::kPseudoTranslation,
                     g_pseudoTranslationOn);
    PostMessageW(HWND_BROADCAST, uiActivateOtherLanguage_G, 0, 0);
    const wchar_t* const notice =
        g_pseudoTranslationOn
            ? L"You just switched to the Pseudo tranlastions, you may have to restart the Board applications."
            : L"You just switched to the normal translations, you may have to restart the Board applications.";
    MessageBoxW(nullptr, notice, L"<DEBUG ONLY>", MB_OK);
}

void RegisterWindowClass(WNDPROC windowProc)
{
    WNDCLASSW windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hIcon = LoadIcon(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = kWindowClass;
    RegisterClassW(&windowClass);
}

} // namespace

std::wstring PseudoTranslate(std::wstring_view text)
{
    constexpr double kGrowth = 1.4f; // single precision, as in the other Quelm programs: 5 characters grow to 7, not 8
    constexpr int kBraces = 2;

    const std::wstring accented = AddAccents(text);
    // Take ten characters that accents do not lengthen: 10 * 1.4f + 1 is cut to 14, and less 10
    // and the 2 braces this leaves 2, one star on each side. An odd remainder loses one, and a
    // text that its accents have made long enough gets no stars.
    const int wantedLength = static_cast<int>(text.size() * kGrowth + 1);
    const int missing = wantedLength - static_cast<int>(accented.size()) - kBraces;
    const std::wstring padding(std::max(missing, 0) / 2, L'*');
    return L'{' + padding + accented + padding + L'}';
}

bool IsPseudoTranslationOn()
{
    return g_pseudoTranslationOn;
}

void InitPseudoTranslation()
{
    const bool offered = ReadSwitch(RegistryValue::kEnablePseudoTranslation);
    g_pseudoTranslationOn = offered && ReadSwitch(RegistryValue::kPseudoTranslation);
    if (!offered)
        return;
    // Static, so that the window and its hot key outlast this call.
    static CPseudoHotkeyWindow window;
    window.Create(MOD_WIN, VK_F12);
}

CPseudoHotkeyWindow::~CPseudoHotkeyWindow()
{
    // DestroyWindow delivers WM_DESTROY before it returns, so OnDestroy runs while this object
    // still exists.
    if (m_window)
        DestroyWindow(m_window);
}

bool CPseudoHotkeyWindow::Create(UINT modifiers, UINT virtualKey)
{
    if (m_window)
        return true;

    RegisterWindowClass(&WindowProc);
    // Without WS_VISIBLE the window stays hidden. It must be a top-level window, since broadcast
    // messages do not reach message-only ones.
    m_window = CreateWindowW(kWindowClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!m_window)
        return false;

    // Messages that arrive during creation find no pointer and get the default handling.
    // TakeHotKey uses the window, the modifiers and the key, so it comes last.
    SetWindowLongPtrW(m_window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    m_modifiers = modifiers;
    m_virtualKey = virtualKey;
    TakeHotKey();
    return true;
}

LRESULT CALLBACK CPseudoHotkeyWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    if (auto* const self = reinterpret_cast<CPseudoHotkeyWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA)))
    {
        if (message == WM_HOTKEY)
            TogglePseudoTranslation();
        else if (message == uiHotKeyOwnerIsExiting_G && self->TakeHotKey())
            g_pseudoTranslationOn = ReadSwitch(RegistryValue::kPseudoTranslation);
        else if (message == WM_DESTROY)
            self->OnDestroy();
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

bool CPseudoHotkeyWindow::TakeHotKey()
{
    // RegisterHotKey fails while another program holds the key, so this can be called again later;
    // once the key is owned, it does nothing.
    if (!m_ownsHotKey)
        m_ownsHotKey = RegisterHotKey(m_window, kHotKeyId, m_modifiers, m_virtualKey);
    return m_ownsHotKey;
}

void CPseudoHotkeyWindow::OnDestroy()
{
    if (m_ownsHotKey)
    {
        // The key is released before the message goes out, so that a program that reacts at once
        // can register it.
        UnregisterHotKey(m_window, kHotKeyId);
        PostMessageW(HWND_BROADCAST, uiHotKeyOwnerIsExiting_G, 0, 0);
    }
    m_ownsHotKey = false;
    // Cleared so that the destructor does not destroy the window a second time.
    m_window = nullptr;
    PostQuitMessage(0);
}
