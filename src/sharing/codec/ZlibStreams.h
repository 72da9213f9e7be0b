// Scoped zlib states that code one whole stream a call, and are reused because setting one up costs more than a small
// frame does. The constructors throw std::bad_alloc.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#define ZLIB_CONST
#include <zlib.h>

namespace CorvaneClient
{
class CDeflater
{
public:
    CDeflater();
    CDeflater(const CDeflater&) = delete;
    CDeflater& operator=(const CDeflater&) = delete;
    ~CDeflater() { deflateEnd(&m_stream); }

    // Z_OK, with `output` shrunk to the part that was used; Z_BUF_ERROR when that is too small; or another zlib error.
    int Deflate(std::span<const uint8_t> input, int level, int strategy, std::span<uint8_t>& output);

private:
    z_stream m_stream{};
};

class CInflater
{
public:
    CInflater();
    CInflater(const CInflater&) = delete;
    CInflater& operator=(const CInflater&) = delete;
    ~CInflater() { inflateEnd(&m_stream); }

    // Valid until the next call. Nothing when the input is damaged or holds more than `limit` bytes.
    std::optional<std::span<const uint8_t>> Inflate(std::span<const uint8_t> input, uint64_t limit);

private:
    z_stream m_stream{};
    std::vector<uint8_t> m_output;
};
} // namespace CorvaneClient
