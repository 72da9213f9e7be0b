/*
 * Carries fields between C++ values and the wire, with one routine for each kind of field serving
 * measuring, writing, reading and filling. Each routine looks at what the archive holds: an output
 * vector is appended to, a source is asked for values, and otherwise Advance steps through the
 * payload or, when measuring, just counts. A failure stays set, so later reads from a payload get
 * null from Advance and leave their values alone.
 */
#include "protocol/FieldArchive.h"

#include "framework/OleDateTime.h"
#include "framework/Format.h"

#include <algorithm>
#include <cstring>
#include <cwchar>

namespace CorvaneClient
{

std::wstring FormatDateTime(const COleDateTime& date)
{
    // An invalid date still gives six numbers, so it passes the part count in ParseDateTime and is
    // left for the date's constructor to turn down.
    if (!date.IsValid())
        return L"-1.-1.-1.-1.-1.-1";
    return Format(L"%d.%d.%d.%d.%d.%d", date.GetYear(), date.GetMonth(), date.GetDay(), date.GetHour(),
                  date.GetMinute(), date.GetSecond());
}

COleDateTime ParseDateTime(const std::wstring& text)
{
    constexpr int kPartCount = 6;
    int year, month, day, hour, minute, second;
    if (std::swscanf(text.c_str(), L"%d.%d.%d.%d.%d.%d", &year, &month, &day, &hour, &minute, &second) != kPartCount)
        return COleDateTime(0, COleDateTime::Status::Invalid);
    return COleDateTime(year, month, day, hour, minute, second);
}

template <std::size_t Size>
void CFieldArchive::Transfer(void* value)
{
    if (m_output)
        return Put(value, Size);
    if (m_source)
    {
        // The low bytes come first in memory, so copying Size bytes keeps the low ones: 0x0102
        // with a Size of 1 gives 0x02.
        const std::uint32_t number = m_source->Number(Size);
        return static_cast<void>(std::memcpy(value, &number, Size));
    }
    if (const std::uint8_t* const bytes = Advance(Size))
        std::memcpy(value, bytes, Size);
}

// The header calls Transfer but its body is here, so each field width in use needs its line; an
// 8-byte integer field would not link.
template void CFieldArchive::Transfer<1>(void*);
template void CFieldArchive::Transfer<2>(void*);
template void CFieldArchive::Transfer<4>(void*);

template <class T>
void CFieldArchive::TransferBlock(std::vector<T>& items, std::size_t count)
{
    if (m_output)
    {
        // Three 32-bit items with a count of 5 give 12 bytes and then 8 zeros. Items past the
        // count are not written.
        const std::size_t present = std::min(count, items.size()) * sizeof(T);
        Put(items.data(), present);
        PutZeros(count * sizeof(T) - present);
        return;
    }
    if (m_source)
    {
        // A size that a source chose at its bound, which no real block comes near.
        constexpr std::size_t kMostFilledBytes = 16 * 1024 * 1024;
        // Dividing the limit avoids a product that could overflow. For 32-bit items the most is
        // 4,194,304.
        m_failed |= count > kMostFilledBytes / sizeof(T);
        if (m_failed)
            return;
        items.resize(count);
        return m_source->Bytes({reinterpret_cast<std::uint8_t*>(items.data()), count * sizeof(T)});
    }
    // The payload is checked before the vector grows, so a huge count costs no memory. Measuring
    // gets null too, but its position has moved on.
    const std::uint8_t* const bytes = Advance(std::uint64_t{count} * sizeof(T));
    if (!bytes)
        return;
    // Bytes are taken as they stand, without first setting a block of the screen's pictures to zeros.
    if constexpr (sizeof(T) == 1)
        items.assign(bytes, bytes + count);
    else
    {
        items.resize(count);
        if (count > 0)
            std::memcpy(items.data(), bytes, count * sizeof(T));
    }
}

void CFieldArchive::Block(std::vector<std::uint8_t>& items, std::size_t count)
{
    TransferBlock(items, count);
}

void CFieldArchive::Block(std::vector<std::uint32_t>& items, std::size_t count)
{
    TransferBlock(items, count);
}

void CFieldArchive::UInt8(int& value)
{
    // Values are taken modulo 256: 300 travels as 44, and -1 reads back as 255.
    auto byte = static_cast<std::uint8_t>(value);
    Field(byte);
    if (IsReading() && !m_failed)
        value = byte;
}

void CFieldArchive::DisplayId(int& displayId)
{
    if (HasExtendedFields())
        UInt8(displayId);
}

void CFieldArchive::Field(bool& value)
{
    // The byte starts as the current value, so a failed read gives the same value back.
    std::uint8_t byte = value;
    Field(byte);
    if (IsReading())
        value = byte != 0;
}

void CFieldArchive::Field(std::wstring& text)
{
    if (IsReading())
        ReadString(text);
    else
        WriteString(text);
}

void CFieldArchive::Field(COleDateTime& date)
{
    std::wstring text = IsReading() ? std::wstring() : FormatDateTime(date);
    Field(text);
    if (IsReading() && !m_failed)
        date = ParseDateTime(text);
}

void CFieldArchive::Field(std::vector<std::wstring>& texts)
{
    // The explicit argument picks the template for vectors; a plain Field(texts) would choose this
    // overload again and never end.
    Field<std::wstring>(texts);
}

void CFieldArchive::Field(std::vector<std::uint8_t>& bytes)
{
    auto count = static_cast<std::uint32_t>(bytes.size());
    if (m_source)
        count = m_source->Count();
    else
        Field(count);
    Block(bytes, count);
}

void CFieldArchive::ReadString(std::wstring& text)
{
    if (m_source)
    {
        text = m_source->Text();
        text.resize(std::min(text.size(), kMaxStringLength));
        return;
    }
    std::uint32_t length = 0;
    Field(length);
    if (m_failed)
        return;

    if (length > kMaxStringLength)
    {
        // The position stays just after the count, since the length gives no usable distance to
        // skip.
        text = kDamagedText;
        if (m_damagedTextsTolerated)
            ++m_damagedTexts;
        else
            m_failed = true;
        return;
    }
    const std::uint8_t* const units = Advance(std::uint64_t{length} * sizeof(wchar_t));
    if (m_failed)
    {
        text = kDamagedText;
        return;
    }
    text.resize(length);
    std::memcpy(text.data(), units, length * sizeof(wchar_t));
    // The text ends at its first zero unit, though the position has passed all that were counted:
    // five units "ab", zero, "cd" give "ab".
    text.resize(std::wcslen(text.c_str()));
}

void CFieldArchive::WriteString(const std::wstring& text)
{
    // Count and units must use the same cut length, or the reader would take the next field from
    // the wrong place.
    auto length = static_cast<std::uint32_t>(std::min(text.size(), kMaxStringLength));
    Field(length);
    if (m_output)
        Put(text.data(), length * sizeof(wchar_t));
    else
        Advance(length * sizeof(wchar_t));
}

} // namespace CorvaneClient
