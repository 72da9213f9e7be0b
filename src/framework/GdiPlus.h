#pragma once

#include "framework/Win32.h"

#include <gdiplus.h>
