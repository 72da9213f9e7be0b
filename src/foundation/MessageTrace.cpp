/*
 * Formats trace lines and posts them to one window, whose handle is atomic so that any thread may
 * read it while another changes it.
 */
#include "foundation/MessageTrace.h"

#include "foundation/StringUtils.h"
#include "framework/Format.h"

#include <oleauto.h>

#include <atomic>

namespace
{
std::atomic<HWND> g_traceWindow = nullptr;
}

void SetMessageTraceWindow(HWND window)
{
    g_traceWindow = window;
}

HWND GetMessageTraceWindow()
{
    return g_traceWindow;
}

std::wstring FormatMessageTraceLine(const std::wstring& label, const std::wstring& text)
{
    SYSTEMTIME now;
    GetSystemTime(&now);
    return Format(L"[%.2d:%.2d:%.2d.%.3d] %s - %s", now.wHour, now.wMinute, now.wSecond, now.wMilliseconds, label,
                  text);
}

void PostTraceLine(TraceChannel channel, const std::wstring& label, const std::wstring& text)
{
    // Read once, so that the check and the post use the same window.
    const HWND window = g_traceWindow;
    if (!window)
        return;

    const BSTR line = SysAllocString(FormatMessageTraceLine(label, text).c_str());
    // A posted string belongs to the receiver; one that could not be posted is freed here.
    if (line && !PostMessageW(window, static_cast<UINT>(channel), reinterpret_cast<WPARAM>(line), 0))
        SysFreeString(line);
}

void TraceText(TraceChannel channel, const std::wstring& label, std::string_view ansiText)
{
    // Spares the conversion while tracing is off.
    if (g_traceWindow)
        PostTraceLine(channel, label, AnsiToWide(ansiText));
}
