#include "controllers/application/VardelIntegrationController.h"

#include "framework/Win32.h"

#include <ntsecapi.h>
#include <stdexcept>

namespace CorvaneClient
{

std::wstring CVardelIntegrationController::GenerateRandomDigits(std::size_t count)
{
    constexpr int kDigitCount = 10;
    // Bytes from here on would favour the low digits.
    constexpr int kUnbiasedLimit = 256 - 256 % kDigitCount;

    std::wstring digits;
    while (digits.size() < count)
    {
        BYTE random = 0;
        if (!::RtlGenRandom(&random, sizeof(random)))
            throw std::runtime_error("No random source for a meeting password");
        if (random < kUnbiasedLimit)
            digits += static_cast<wchar_t>(L'0' + random % kDigitCount);
    }
    return digits;
}

} // namespace CorvaneClient
