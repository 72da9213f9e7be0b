#include "framework/Dialog.h"

#include "framework/WinApp.h"

namespace
{
// The object sees every message first, as the window's subclass; what it leaves gets the dialog manager's default.
INT_PTR CALLBACK LeaveToDialogManager(HWND, UINT, WPARAM, LPARAM)
{
    return FALSE;
}
} // namespace

CDialog::CDialog(UINT templateId, CWindow parent) : CDialog(CDialogTemplate::FromResource(templateId), parent) {}

CDialog::CDialog(CDialogTemplate dialogTemplate, CWindow parent)
    : CDialogBase(parent), m_template(std::move(dialogTemplate))
{
    OnCommand(IDOK, &CDialog::OnOK);
    OnCommand(IDCANCEL, &CDialog::OnCancel);
}

bool CDialog::CreateDialogWindow(CWindow owner)
{
    if (m_template.IsEmpty())
        return false;

    CDialogTemplate prepared = m_template;
    PrepareTemplate(prepared.Get());
    const auto create = [&] {
        ::CreateDialogIndirectParamW(GetProgramModule(), prepared.Get(), owner, LeaveToDialogManager, 0);
    };
    if (!CreateWith(create))
        return false;
    if (!prepared.HasPosition())
        CenterUnlessMoved();
    return true;
}

bool CDialog::PreTranslateMessage(MSG& message)
{
    // The keyboard moves through an embedded dialog as through a part of the dialog around it.
    const bool embedded = (GetStyle() & WS_CHILD) && (GetExStyle() & WS_EX_CONTROLPARENT) &&
                          dynamic_cast<CDialogBase*>(FromHandle(GetParent()));
    return !embedded && IsOwnKeyMessage(message) && ::IsDialogMessageW(m_hWnd, &message);
}

CRect CDialog::MapDialogRect(CRect rect) const
{
    ::MapDialogRect(m_hWnd, &rect);
    return rect;
}

bool CDialog::OnInitDialog()
{
    for (const auto& [id, control] : m_controls)
        control->SubclassDlgItem(id, this);
    WriteControls();
    return true;
}

void CDialog::OnOK()
{
    ReadControls();
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::Bind(int id, CWnd& control)
{
    m_controls.emplace_back(id, &control);
}

void CDialog::Bind(int id, std::wstring& text)
{
    m_values.push_back(
        {[this, id, &text] { SetDlgItemText(id, text); }, [this, id, &text] { text = GetDlgItemText(id); }});
}

void CDialog::Bind(int id, bool& checked)
{
    m_values.push_back({[this, id, &checked] { CheckDlgButton(id, checked); },
                        [this, id, &checked] { checked = IsDlgButtonChecked(id); }});
}

void CDialog::BindRadio(int firstId, int lastId, int& index)
{
    const auto write = [this, firstId, lastId, &index] {
        for (int id = firstId; id <= lastId; ++id)
            CheckDlgButton(id, id - firstId == index);
    };
    const auto read = [this, firstId, lastId, &index] {
        index = lastId - firstId;
        while (index >= 0 && !IsDlgButtonChecked(firstId + index))
            --index;
    };
    m_values.push_back({write, read});
}

void CDialog::WriteControls()
{
    // Writing makes a control notify; a handler that then reads would overwrite the values not yet written.
    std::vector<ValueBinding> values = std::exchange(m_values, {});
    const CScopeExit restore([&] { m_values = std::move(values); });
    for (const ValueBinding& value : values)
        value.write();
}

void CDialog::ReadControls()
{
    if (!m_hWnd)
        return;
    for (const ValueBinding& value : m_values)
        value.read();
}
