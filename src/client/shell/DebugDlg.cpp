#include "client/shell/DebugDlg.h"

#include "controllers/ControllerManager.h"
#include "controllers/application/CommandLineInterpreterController.h"
#include "foundation/MessageTrace.h"
#include "framework/Handles.h"
#include "resources/shell/ShellIds.h"

#include <oleauto.h>

namespace CorvaneClient
{
namespace
{
using CTraceLine = CScopedHandle<BSTR, ::SysFreeString>;

constexpr auto kFirstChannel = static_cast<UINT>(TraceChannel::Annotations);
constexpr auto kLastChannel = static_cast<UINT>(TraceChannel::ConferenceMessages);
constexpr int kKeptCharacters = 20'000;

void AppendLine(const CEdit& field, const std::wstring& line)
{
    field.LimitText(0);
    if (const int excess = field.GetTextLength() - kKeptCharacters; excess > 0)
    {
        field.SetSel(0, excess);
        field.ReplaceSel({});
    }
    const int end = field.GetTextLength();
    field.SetSel(end, end);
    field.ReplaceSel(line + L"\r\n");
}
} // namespace

DebugDlg::DebugDlg() : CDialog(IDD_DEBUG)
{
    for (UINT index = 0; index < m_traces.size(); ++index)
    {
        Bind(IDC_DEBUG_TRACE_1 + index, m_traces[index]);
        OnMessage(kFirstChannel + index, [this, index](WPARAM text, LPARAM) {
            if (const CTraceLine line{reinterpret_cast<BSTR>(text)})
                AppendLine(m_traces[index], line.Get());
        });
    }
    Bind(IDC_DEBUG_OUTPUT, m_output);
    On<WM_DESTROY>(&DebugDlg::OnDestroy);
}

bool DebugDlg::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetMessageTraceWindow(m_hWnd);
    return true;
}

void DebugDlg::OnOK()
{
    const std::wstring command = GetDlgItemText(IDC_DEBUG_COMMAND);
    std::vector<std::wstring> answer;
    g_pControllerManager->GetCommandLineInterpreterController()->Execute(command, answer);
    AppendLine(m_output, CCommandLineInterpreterController::FormatOutputLine(command));
    for (const std::wstring& line : answer)
        AppendLine(m_output, line);
    SetDlgItemText(IDC_DEBUG_COMMAND, {});
}

void DebugDlg::OnDestroy()
{
    if (GetMessageTraceWindow() == m_hWnd)
        SetMessageTraceWindow(nullptr);
    for (MSG unread; PeekMessageW(&unread, m_hWnd, kFirstChannel, kLastChannel, PM_REMOVE);)
    {
        if (unread.message == WM_QUIT)
            return PostQuitMessage(static_cast<int>(unread.wParam));
        SysFreeString(reinterpret_cast<BSTR>(unread.wParam));
    }
}

} // namespace CorvaneClient
