#include "localisation/GUILang.h"

namespace
{
IGUILang* g_currentLanguage = nullptr;
}

void SetCurrentGUILang(IGUILang* language)
{
    g_currentLanguage = language;
}

IGUILang& GetCurrentGUILang()
{
    static CGenericGUILang generic;
    return g_currentLanguage ? *g_currentLanguage : generic;
}

DWORD AddRtlLayoutExStyle(DWORD extendedStyle)
{
    return GetCurrentGUILang().IsRightToLeft() ? extendedStyle | WS_EX_LAYOUTRTL : extendedStyle;
}
