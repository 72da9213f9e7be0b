// What the viewer's conference window and the presenter's windows have in common: the display that they belong to, the
// child that holds the tab, the keyboard accelerators, and what closing the window or ending the Windows session
// means for the meeting. User-interface thread only.
#pragma once

#include "framework/Handles.h"
#include "framework/Wnd.h"

namespace CorvaneClient
{

class CDisplayInfo;

class CConferenceWindowBase : public CWnd
{
public:
    CConferenceWindowBase();

    // The child in which the application creates the tab; null when the window has none.
    virtual CWindow GetTabHolder() const { return {}; }
    virtual const CDisplayInfo& GetDisplayInfo() const = 0;

    // Keys become accelerator commands only once the meeting has been joined, and never while the local user
    // presents.
    bool PreTranslateMessage(MSG& message) override;

protected:
    // Loaded by the derived window; without one no key is translated.
    void SetAccelerators(HACCEL accelerators) { m_accelerators.Reset(accelerators); }

    // Closing the window asks to leave the meeting; it is destroyed by the change of state that follows, if any.
    void OnClose();
    bool OnQueryEndSession();

private:
    bool TranslateAccelerator(MSG& message) const;

    CAcceleratorHandle m_accelerators;
};

} // namespace CorvaneClient
