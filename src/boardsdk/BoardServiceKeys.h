// Where the board software keeps its values in the registry.
#pragma once

// Under HKEY_LOCAL_MACHINE, and for some values then under HKEY_CURRENT_USER.
inline constexpr const wchar_t* kBoardDriversKey = L"Software\\Quelm Technologies\\Quelm Board Drivers\\Machine";
inline constexpr const wchar_t* kBoardSoftwareKey = L"Software\\Quelm Technologies Inc.\\Quelm Board Software\\Machine";
