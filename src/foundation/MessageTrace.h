// Trace lines for the debug watch window. Any thread may post them; nothing is built while no window is set.
#pragma once

#include "framework/Win32.h"

#include <string>
#include <string_view>

// Each channel is a window message whose wParam is a BSTR, which the receiver frees with SysFreeString.
enum class TraceChannel : UINT
{
    Annotations = 0x503,
    Second = 0x504,
    Third = 0x505,
    ConferenceMessages = 0x506,
};

// Null switches tracing off.
void SetMessageTraceWindow(HWND window);
HWND GetMessageTraceWindow();

// "[hh:mm:ss.mmm] label - text", in UTC.
std::wstring FormatMessageTraceLine(const std::wstring& label, const std::wstring& text);

void PostTraceLine(TraceChannel channel, const std::wstring& label, const std::wstring& text);
void TraceText(TraceChannel channel, const std::wstring& label, std::string_view ansiText);
