#include "graphics/StringFormat.h"

#include "graphics/Mirroring.h"

namespace
{
std::unique_ptr<QDStringFormat> g_leftToRightFormat;
std::unique_ptr<QDStringFormat> g_rightToLeftFormat;
} // namespace

QDStringFormat::QDStringFormat(int formatFlags)
    : m_format(std::make_shared<Gdiplus::StringFormat>(formatFlags, LANG_NEUTRAL))
{
}

QDStringFormat::QDStringFormat(const Gdiplus::StringFormat* source)
    : m_format(std::make_shared<Gdiplus::StringFormat>(source))
{
}

Gdiplus::StringAlignment QDStringFormat::GetAlignment() const
{
    return m_format->GetAlignment();
}

HRESULT QDStringFormat::SetAlignment(Gdiplus::StringAlignment alignment)
{
    return ResultFromStatus(m_format->SetAlignment(alignment));
}

Gdiplus::StringAlignment QDStringFormat::GetLineAlignment() const
{
    return m_format->GetLineAlignment();
}

HRESULT QDStringFormat::SetLineAlignment(Gdiplus::StringAlignment alignment)
{
    return ResultFromStatus(m_format->SetLineAlignment(alignment));
}

int QDStringFormat::GetFormatFlags() const
{
    return m_format->GetFormatFlags();
}

HRESULT QDStringFormat::SetFormatFlags(int flags)
{
    return ResultFromStatus(m_format->SetFormatFlags(flags));
}

Gdiplus::StringTrimming QDStringFormat::GetTrimming() const
{
    return m_format->GetTrimming();
}

HRESULT QDStringFormat::SetTrimming(Gdiplus::StringTrimming trimming)
{
    return ResultFromStatus(m_format->SetTrimming(trimming));
}

HRESULT QDStringFormat::GetTabStops(float& firstTabOffset, std::vector<float>& tabStops) const
{
    firstTabOffset = 0;
    tabStops.resize(m_format->GetTabStopCount());
    if (tabStops.empty())
        return S_OK;
    return ResultFromStatus(m_format->GetTabStops(std::ssize(tabStops), &firstTabOffset, tabStops.data()));
}

HRESULT QDStringFormat::SetTabStops(float firstTabOffset, std::span<const float> tabStops)
{
    if (tabStops.empty())
        return E_INVALIDARG;
    return ResultFromStatus(m_format->SetTabStops(firstTabOffset, std::ssize(tabStops), tabStops.data()));
}

int QDStringFormat::GetMeasurableCharacterRangeCount() const
{
    return m_format->GetMeasurableCharacterRangeCount();
}

HRESULT QDStringFormat::SetMeasurableCharacterRanges(std::span<const QDCharacterRange> ranges)
{
    return ResultFromStatus(m_format->SetMeasurableCharacterRanges(std::ssize(ranges), ranges.data()));
}

const QDStringFormat* GetDefaultStringFormat()
{
    const bool rightToLeft = IsUILanguageRightToLeft();
    auto& format = rightToLeft ? g_rightToLeftFormat : g_leftToRightFormat;
    if (!format)
    {
        format = std::make_unique<QDStringFormat>(rightToLeft ? Gdiplus::StringFormatFlagsDirectionRightToLeft : 0);
        format->SetLineAlignment(Gdiplus::StringAlignmentCenter);
    }
    return format.get();
}

void ReleaseDefaultStringFormats()
{
    g_leftToRightFormat.reset();
    g_rightToLeftFormat.reset();
}
