// What dialogs and property sheets share: initialisation, the modal loop and the way they end.
#pragma once

#include "framework/DialogTemplate.h"
#include "framework/Wnd.h"

class CDialogBase : public CWnd
{
public:
    static constexpr int kCreationFailed = -1;

    // Shows the dialog with its owner disabled until it ends, and destroys the window. The owner is the parent's
    // top-level window or, without a parent, the visible main window. Returns the value given to EndDialog; IDCANCEL
    // when the window or the object was destroyed or the program quits; or kCreationFailed. May be run again.
    virtual int DoModal();

    // Ends the modal loop, or hides a modeless dialog. The first result counts. Called before the first DoModal or
    // from OnInitDialog, it makes DoModal return without showing anything.
    void EndDialog(int result);

    bool IsModal() const { return m_modal; }

    // Whether a modal dialog of this thread is running, for what should not appear over it.
    static bool IsAnyModalRunning();
    // The modal dialog of this thread that runs last, the one that the user answers; none when none runs.
    static CWindow GetInnermostModal();

    // Told, on the thread that registers it, whenever a modal dialog starts (before it shows) or ends (once its
    // window is gone). It may add or remove observers meanwhile.
    class CModalObserver
    {
    public:
        virtual void OnModalChanged() = 0;

    protected:
        ~CModalObserver() = default;
    };
    static void AddModalObserver(CModalObserver& observer);
    static void RemoveModalObserver(CModalObserver& observer);

protected:
    explicit CDialogBase(CWindow parent);

    // An override calls its base first. True gives the focus to the first tab stop; false leaves it where it was put.
    virtual bool OnInitDialog() = 0;

    // Lets a derived class change the template's styles before the window is created, as for a mirrored layout.
    virtual void AdjustStyles(DialogStyles&) {}

    // Creates the window; the template goes through PrepareTemplate.
    virtual bool CreateDialogWindow(CWindow owner) = 0;
    void PrepareTemplate(void* dialogTemplate);

    bool CreateModeless(CWindow parent);

    // Centres a top-level dialog unless OnInitDialog has moved it.
    void CenterUnlessMoved() const;

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Whether it is a keyboard message for this window or one of its controls.
    bool IsOwnKeyMessage(const MSG& message) const;

private:
    CWindow FindOwner() const;
    void RunModalLoop(const Activation& activation);
    bool HandleInitDialog();

    CWindow m_parent;
    std::optional<int> m_result;
    CPoint m_initialPosition;
    bool m_modal = false;
    bool m_hasRun = false;
    bool m_templateVisible = false;
};
