// Writes and reads the fields of a frame's payload: little-endian unaligned integers, zero-terminated 8-bit texts,
// and a final run of bytes.
#pragma once

#include "libSecureSockets/SocketTypes.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>

namespace libSecureSockets
{

template <class T>
concept PayloadNumber = std::is_integral_v<T> || std::is_enum_v<T>;

class CPayloadWriter
{
public:
    template <class... Fields>
    void operator()(const Fields&... fields)
    {
        (Write(fields), ...);
    }

    ByteView GetBytes() const { return m_bytes; }

private:
    template <PayloadNumber Number>
    void Write(const Number& number)
    {
        Write(ByteView(reinterpret_cast<const std::uint8_t*>(&number), sizeof number));
    }
    void Write(const std::string& text) { Write(AsBytes({text.c_str(), text.size() + 1})); }
    void Write(ByteView bytes)
    {
        const std::size_t end = m_bytes.size();
        m_bytes.resize(end + bytes.size());
        std::ranges::copy(bytes, m_bytes.begin() + end);
    }

    Bytes m_bytes;
};

// Never reads past the end. Bytes behind the last field are ignored.
class CPayloadReader
{
public:
    explicit CPayloadReader(ByteView payload) : m_rest(payload) {}

    template <class... Fields>
    void operator()(Fields&... fields)
    {
        m_good = m_good && (Read(fields) && ...);
    }

    bool IsGood() const { return m_good; }

private:
    template <PayloadNumber Number>
    bool Read(Number& number)
    {
        if (m_rest.size() < sizeof number)
            return false;
        std::memcpy(&number, m_rest.data(), sizeof number);
        m_rest = m_rest.subspan(sizeof number);
        return true;
    }
    bool Read(std::string& text)
    {
        const std::size_t length = AsText(m_rest).find('\0');
        if (length == std::string_view::npos)
            return false;
        text = AsText(m_rest.first(length));
        m_rest = m_rest.subspan(length + 1);
        return true;
    }
    bool Read(ByteView& bytes)
    {
        bytes = m_rest;
        m_rest = {};
        return true;
    }

    ByteView m_rest;
    bool m_good = true;
};

} // namespace libSecureSockets
