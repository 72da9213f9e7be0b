// One page of a property sheet or wizard. Its window exists from its first activation until the sheet closes.
// Controls and values are bound as in any dialog.
#pragma once

#include "framework/Dialog.h"

#include <prsht.h>

class CPropertySheet;

class CPropertyPage : public CDialog
{
public:
    // Answers of OnWizardBack and OnWizardNext.
    static constexpr LRESULT kNeighbouringPage = 0;
    static constexpr LRESULT kStayOnPage = -1;

    explicit CPropertyPage(UINT templateId);
    explicit CPropertyPage(CDialogTemplate dialogTemplate);

    // The text of the tab, or a wizard's caption, in place of the template's. See also CPropertySheet::SetPageTitle.
    void SetTitle(const std::wstring& title) { m_title = title; }

    // The Apply button is enabled while any page is modified.
    void SetModified(bool modified = true);

    // Null while the page has no window.
    CPropertySheet* GetSheet() const;

    // False refuses the step. OnKillActive calls ReadControls.
    virtual bool OnSetActive() { return true; }
    virtual bool OnKillActive();
    virtual bool OnQueryCancel() { return true; }

    // OK or Apply, for each page that has a window. Calls OnOK; false keeps the sheet open on this page.
    virtual bool OnApply();

    // Cancel, for each page that has a window. Calls OnCancel.
    virtual void OnReset() { OnCancel(); }

    virtual LRESULT OnWizardBack() { return kNeighbouringPage; }
    virtual LRESULT OnWizardNext() { return kNeighbouringPage; }

    // Only for the page that shows Finish. Calls ReadControls; false keeps the wizard open.
    virtual bool OnWizardFinish();

    // The sheet looks after the keyboard.
    bool PreTranslateMessage(MSG&) override { return false; }

protected:
    void OnOK() override {}
    void OnCancel() override {}

private:
    friend class CPropertySheet;

    // The description points into this object.
    PROPSHEETPAGEW Describe();
    static INT_PTR CALLBACK AttachOnInit(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    std::wstring m_title;
    CDialogTemplate m_prepared;
};
