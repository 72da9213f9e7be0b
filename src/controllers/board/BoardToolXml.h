// A tool as the board service spells it: one element for the tool, perhaps followed by one about its origin.
//
//     <polyline stroke="#ff0000" stroke-width="3" hilighter="0" /><tool_meta_data mode="pen" />
#pragma once

#include "models/board/QuelmBoard.h"

namespace CorvaneClient
{

// Nothing for a kind of contact that cannot be given a tool.
std::optional<std::wstring> FormatBoardTool(const ToolSettings& tool, ContactMode contactMode);

// Nothing for malformed text. The display is left for the caller to fill in.
std::optional<BoardToolChange> ParseBoardTool(const std::wstring& xml, int boardId);

} // namespace CorvaneClient
