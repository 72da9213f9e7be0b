// A tool as the user or an interactive board chooses it.
#pragma once

#include "framework/Win32.h"

namespace CorvaneClient
{

enum class ToolClass
{
    Cursor = 0, // no tool
    Pen = 1,    // also the highlighter
    Eraser = 2
};

constexpr const wchar_t* ToolClassToText(ToolClass toolClass)
{
    constexpr const wchar_t* kTexts[] = {L"cursor", L"pen", L"eraser"};
    return kTexts[static_cast<int>(toolClass)];
}

// The default value is the cursor.
struct ToolSettings
{
    ToolClass toolClass = ToolClass::Cursor;
    int width = 0; // of the stroke or the eraser, in pixels
    COLORREF color = 0;
    bool highlighter = false;

    bool operator==(const ToolSettings&) const = default;
};

// What touches a board. The negative values stand for a report that could not be understood.
enum class ContactMode
{
    Missing = -2,
    Unknown = -1,
    None = 0,
    Mouse = 1,
    Pen = 2,
    Finger = 3,
    Eraser = 4
};

// Whether a board's report of this mode chooses the tool of its window. The mouse's does not, nor one that was not
// understood or that this client does not know.
constexpr bool ChoosesToolFromBoard(ContactMode mode)
{
    return mode >= ContactMode::None && mode <= ContactMode::Eraser && mode != ContactMode::Mouse;
}

} // namespace CorvaneClient
