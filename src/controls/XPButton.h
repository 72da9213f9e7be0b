// A push button that knows when the pointer is over it, and that keeps its themed face when it shows an icon.
#pragma once

#include "framework/Controls.h"

namespace CorvaneClient
{

class CXPButton : public CButton
{
public:
    CXPButton();

    // The window must exist. The icon stays the caller's.
    void SetIcon(HICON icon) override;

    struct ThemeState
    {
        int state;      // A PBS_ value.
        UINT textFlags; // DT_ flags.
    };
    // `itemState` holds ODS_ flags.
    ThemeState GetThemeState(UINT itemState) const;

protected:
    void OnMouseLeave();

private:
    void OnSetCursor();
    void OnPaint();

    bool m_hover = false;
    HICON m_overlaidIcon = nullptr;
};

} // namespace CorvaneClient
