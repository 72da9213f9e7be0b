#pragma once
// What drawing and window code asks about the language of the user interface. User-interface thread only.

#include "framework/Win32.h"

#include <string>

class IGUILang
{
public:
    virtual ~IGUILang() = default;

    virtual bool IsRightToLeft() = 0;
    virtual void Reload() = 0; // reads the stored settings again
    virtual bool IsEastAsian() = 0;
    virtual LANGID GetLanguageId() = 0;
    virtual std::wstring GetLanguageCode() = 0; // as "en_CA"
};

// Left-to-right English, whatever is stored.
class CGenericGUILang : public IGUILang
{
public:
    bool IsRightToLeft() override { return false; }
    void Reload() override {}
    bool IsEastAsian() override { return true; }
    LANGID GetLanguageId() override { return 0; }
    std::wstring GetLanguageCode() override { return L"en_CA"; }
};

// The caller keeps the object alive while it is current. Null restores the generic language.
void SetCurrentGUILang(IGUILang* language);
IGUILang& GetCurrentGUILang();

// Adds WS_EX_LAYOUTRTL when the current language is written from right to left.
DWORD AddRtlLayoutExStyle(DWORD extendedStyle);
