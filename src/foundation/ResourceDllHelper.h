// Points the resource manager at the folder of the translated strings. User-interface thread only.
#pragma once

#include "framework/Win32.h"

#include <string>

// `baseFolder`, which ends in a backslash, followed by the language's locale name, such as "en_US".
std::wstring GetResourceFilePath(LANGID language, const std::wstring& baseFolder);

// For start-up and for each change of language. Without a strings file for the language, texts stay English.
void InitResourceManagerFromResourceDll(LANGID language, const std::wstring& baseFolder);
