#pragma once

#include "annotation/tools/SiblingTools.h"

// The tools of the magic pen's gestures, as they are installed on this machine.
ISiblingTools& InstalledGestureTools();
