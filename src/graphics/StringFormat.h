// The alignment, direction, tab stops and trimming of a text.
#pragma once

#include "graphics/GraphicsTypes.h"

#include <memory>
#include <span>
#include <vector>

// (first character, length)
using QDCharacterRange = Gdiplus::CharacterRange;

class QDStringFormat
{
public:
    // Takes Gdiplus::StringFormatFlags bits.
    explicit QDStringFormat(int formatFlags = 0);
    explicit QDStringFormat(const Gdiplus::StringFormat* source);
    QDStringFormat(const QDStringFormat&) = delete;
    QDStringFormat& operator=(const QDStringFormat&) = delete;

    Gdiplus::StringAlignment GetAlignment() const;
    HRESULT SetAlignment(Gdiplus::StringAlignment alignment);
    Gdiplus::StringAlignment GetLineAlignment() const;
    HRESULT SetLineAlignment(Gdiplus::StringAlignment alignment);
    int GetFormatFlags() const;
    HRESULT SetFormatFlags(int flags);
    Gdiplus::StringTrimming GetTrimming() const;
    HRESULT SetTrimming(Gdiplus::StringTrimming trimming);

    HRESULT GetTabStops(float& firstTabOffset, std::vector<float>& tabStops) const;
    HRESULT SetTabStops(float firstTabOffset, std::span<const float> tabStops);

    int GetMeasurableCharacterRangeCount() const;
    HRESULT SetMeasurableCharacterRanges(std::span<const QDCharacterRange> ranges);

    std::shared_ptr<Gdiplus::StringFormat> GetGdiStringFormat() const { return m_format; }

private:
    std::shared_ptr<Gdiplus::StringFormat> m_format;
};

// Vertically centred, in the direction of the user-interface language. Valid until QDShutdown; user-interface thread.
const QDStringFormat* GetDefaultStringFormat();

// For QDShutdown.
void ReleaseDefaultStringFormats();
