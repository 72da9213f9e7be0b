// Small rules that several parts of the client share.
#pragma once

#include "framework/Geometry.h"
#include "framework/OleDateTime.h"

#include <cstdint>
#include <string>
#include <vector>

bool AreStringListsEqual(const std::vector<std::wstring>& left, const std::vector<std::wstring>& right);

// Keeps a replayed pointer position within the shared area: from one pixel before its left and top edges to three
// pixels before its right and bottom edges. An empty rectangle does not limit the point.
CPoint ClampPointIntoRect(CPoint point, const CRect& rect);

// The bit number counts modulo 32.
bool IsBitSet(uint8_t byte, int bitNumber);
// From 1 to 9.
bool IsValidDigit(int number);

// The whole five-minute steps from a local time until now, from 0 to 12.
int GetFiveMinuteStepsSince(const COleDateTime& time);
// With the offset from UTC that holds now, whatever the date.
COleDateTime UtcToLocal(const COleDateTime& time);
COleDateTime LocalToUtc(const COleDateTime& time);

// Takes the entries of a knock-to-join request apart.
void SplitKnockerFields(const std::vector<std::wstring>& entries, std::wstring& userName, std::wstring& domainUserName,
                        std::wstring& message, bool& userNameFound);

// What the video compressor starts with.
int GetDefaultVideoWidth();
int GetDefaultVideoHeight();
int GetDefaultVideoMode();
int GetDefaultVideoStreamCount();
// Sets sizeCode only for a size that the mode supports.
bool IsSupportedVideoSize(int mode, int width, int height, int& sizeCode);
bool CheckDefaultVideoSize();
