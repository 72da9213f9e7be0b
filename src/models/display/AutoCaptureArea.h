// Asks the board tools to capture a part of the screen: the content of a WM_COPYDATA message.
#pragma once

#include "framework/Geometry.h"

#include <cstdint>

namespace CorvaneClient
{

class AutoCaptureArea
{
public:
    static constexpr DWORD GetDataSize() { return sizeof(Payload); }

    // In screen coordinates.
    void SetRect(const CRect& rect);

    // The descriptor points into this object.
    void FillCopyData(COPYDATASTRUCT& descriptor);

private:
    // As the board tools read it: the horizontal coordinates come first.
    struct Payload
    {
        std::int32_t monitor;
        std::int32_t left;
        std::int32_t right;
        std::int32_t top;
        std::int32_t bottom;
        std::int32_t reserved;
    };

    Payload m_payload{};
};

} // namespace CorvaneClient
