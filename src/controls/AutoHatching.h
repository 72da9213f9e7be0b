// The bases of every window that can lie over a shared display. One that is created while the local user presents is
// hatched out of the picture that the viewers get, until it is destroyed.
//
// A derived class with a row for WM_CREATE calls OnCreate first; one with a row for WM_DESTROY calls OnDestroy last.
#pragma once

#include "framework/PropertySheet.h"
#include "models/sharing/HatchingData.h"

namespace CorvaneClient
{

// One window's entry in the hatching model.
class CHatchingRegistration
{
public:
    CHatchingRegistration() = default;
    CHatchingRegistration(const CHatchingRegistration&) = delete;
    CHatchingRegistration& operator=(const CHatchingRegistration&) = delete;
    ~CHatchingRegistration() { Remove(); }

    void AddIfPresenting(const HatchedWindow& entry);
    void Remove();

private:
    HWND m_window = nullptr;
};

template <class Base>
class CAutoHatching : public Base
{
protected:
    template <class... Arguments>
    explicit CAutoHatching(Arguments... arguments) : Base(std::move(arguments)...)
    {
        this->template On<WM_CREATE>(&CAutoHatching::OnCreate);
        this->template On<WM_DESTROY>(&CAutoHatching::OnDestroy);
    }

    // Before the window is created: the number of pixels hatched around the window.
    void SetHatchingMargin(int margin) { m_margin = margin; }

    int OnCreate()
    {
        m_registration.AddIfPresenting({this->Handle(), HatchedRegionKind::PresenterWindow, m_margin});
        return 0;
    }
    void OnDestroy() { m_registration.Remove(); }

private:
    int m_margin = 0;
    CHatchingRegistration m_registration;
};

class CAutoHatchingWnd : public CAutoHatching<CWnd>
{
public:
    CAutoHatchingWnd() : CAutoHatching() {}
};

class CAutoHatchingDialog : public CAutoHatching<CDialog>
{
public:
    explicit CAutoHatchingDialog(UINT templateId = 0, CWindow parent = {}) : CAutoHatching(templateId, parent) {}
    explicit CAutoHatchingDialog(CDialogTemplate dialogTemplate, CWindow parent = {})
        : CAutoHatching(std::move(dialogTemplate), parent)
    {
    }

protected:
    bool OnInitDialog() override;
};

class CAutoHatchingPropertySheet : public CAutoHatching<CPropertySheet>
{
public:
    explicit CAutoHatchingPropertySheet(const std::wstring& caption = {}, CWindow parent = {}, int firstPage = 0)
        : CAutoHatching(caption, parent, firstPage)
    {
    }
};

} // namespace CorvaneClient
