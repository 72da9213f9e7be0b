#pragma once
// The "&" marks of translated menu texts rarely fit together, so they are chosen afresh for each language.

#include "framework/Win32.h"

// Call it when the items hold their translated texts, before the menu is shown. Every item of the menu and its
// submenus gets a letter that is unique at its level, as far as the texts allow; Chinese, Japanese and Korean menus
// get none. It does not translate. User-interface thread only.
void LocalizeMenu(HMENU menu);
