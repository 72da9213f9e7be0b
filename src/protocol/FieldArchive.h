// The field codec of the conference protocol. A message lists its fields once, in wire order, and the archive it
// is handed measures, writes or reads them.
//
//   C++ type                 on the wire (little-endian, no padding)
//   integer, enumeration     its own width
//   bool                     one byte
//   std::wstring             32-bit count, then that many UTF-16 units
//   COleDateTime             the text "year.month.day.hour.minute.second"
//   std::vector<T>           32-bit count, then that many T
//   record                   whatever its Fields(CFieldArchive&) lists
//
// Reading never leaves the payload. The first field that does not fit fails the archive, and the fields after it
// keep their values. Measuring and writing change no field.
//
// A text whose count is above the limit is damaged: it reads as kDamagedText and fails the archive, unless the
// message tolerates damaged texts. Then the reading goes on just after the count, a list ends before the item that
// holds the text, and only what runs past the payload fails.
#pragma once

#include "protocol/ProtocolVersion.h"

#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

class COleDateTime;

namespace CorvaneClient
{

static_assert(std::endian::native == std::endian::little && sizeof(wchar_t) == 2, "fields are copied as they lie");

// In UTF-16 units. A longer text is cut when written and refused when read.
inline constexpr std::size_t kMaxStringLength = 10'240'000;

// What a text that could not be read holds instead.
inline constexpr wchar_t kDamagedText[] = L"INVALID LENGTH";

std::wstring FormatDateTime(const COleDateTime& date);

// Invalid unless the text holds six numbers that make a date.
COleDateTime ParseDateTime(const std::wstring& text);

// Where a filling archive takes the value of each field, so that a message can be made of any class without a case
// for it. What it gives must still make sense to the class, which can refuse it as it refuses what it reads.
class IFieldSource
{
public:
    virtual ~IFieldSource() = default;
    // An integer, enumeration or flag of `size` bytes; only that many low bytes are taken.
    virtual std::uint32_t Number(std::size_t size) = 0;
    virtual std::wstring Text() = 0;
    // The items of a counted list, or the bytes of a counted block.
    virtual std::uint32_t Count() = 0;
    virtual void Bytes(std::span<std::uint8_t> bytes) = 0;
};

class CFieldArchive
{
public:
    static CFieldArchive Measuring() { return {Mode::Measure, nullptr, SIZE_MAX}; }
    // Appends the fields to `output`. Reserving the room that measuring the same fields gives spares it from growing.
    static CFieldArchive Writing(std::vector<std::uint8_t>& output)
    {
        CFieldArchive writing(Mode::Write, nullptr, SIZE_MAX);
        writing.m_output = &output;
        return writing;
    }
    static CFieldArchive Reading(std::span<const std::uint8_t> payload)
    {
        return {Mode::Read, const_cast<std::uint8_t*>(payload.data()), payload.size()};
    }

    // Sets every field it is given from the source, as reading would from bytes.
    static CFieldArchive Filling(IFieldSource& source)
    {
        CFieldArchive filling(Mode::Read, nullptr, SIZE_MAX);
        filling.m_source = &source;
        return filling;
    }

    bool IsReading() const { return m_mode == Mode::Read; }
    bool Failed() const { return m_failed; }
    std::size_t GetPosition() const { return m_position; }

    // The version in the header of the message at hand.
    std::uint32_t GetVersion() const { return m_version; }
    void SetVersion(std::uint32_t version) { m_version = version; }
    bool HasExtendedFields() const { return m_version >= kExtendedProtocolVersion; }

    template <class... T>
    void operator()(T&... values)
    {
        (Field(values), ...);
    }

    // A small code that is kept as an int and travels as one unsigned byte.
    void UInt8(int& value);

    // One byte, which peers older than 3.3.0.2 leave out: they share a single display.
    void DisplayId(int& displayId);

    // Zero bytes when written, skipped when read.
    void Gap(std::size_t size)
    {
        if (m_output)
            PutZeros(size);
        else
            Advance(size);
    }

    // For the rest of the message. Its older readers never checked their texts, and peers rely on the fields after
    // a damaged one being read all the same.
    void TolerateDamagedTexts() { m_damagedTextsTolerated = true; }

    // Fails a read whose fields so far make no sense.
    void Require(bool condition) { m_failed |= IsReading() && !condition; }

    // `count` numbers with no count of their own before them. Items that the vector lacks are written as zeros.
    void Block(std::vector<std::uint8_t>& items, std::size_t count);
    void Block(std::vector<std::uint32_t>& items, std::size_t count);

    // A counted list whose items `itemFields(archive, item)` lays out. A failed read keeps the complete items.
    template <class T, class ItemFields>
    void List(std::vector<T>& items, ItemFields itemFields)
    {
        auto count = static_cast<std::uint32_t>(items.size());
        if (m_source)
            count = m_source->Count();
        else
            Field(count);
        if (!IsReading())
        {
            for (T& item : items)
                itemFields(*this, item);
        }
        else if (!m_failed)
        {
            // The count is only the sender's word, so the list grows with what is really there.
            items.clear();
            const std::size_t damagedBefore = m_damagedTexts;
            const auto itemFailed = [&] { return m_failed || m_damagedTexts != damagedBefore; };
            while (items.size() < count && !itemFailed())
                itemFields(*this, items.emplace_back());
            if (itemFailed())
                items.pop_back();
        }
    }

private:
    enum class Mode
    {
        Measure,
        Write,
        Read
    };

    CFieldArchive(Mode mode, std::uint8_t* buffer, std::size_t size) : m_mode(mode), m_buffer(buffer), m_size(size) {}

    template <class T>
    void Field(T& value)
    {
        if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            Transfer<sizeof value>(&value);
        else
            value.Fields(*this);
    }

    template <class T>
    void Field(std::vector<T>& items)
    {
        List(items, [](CFieldArchive& fields, T& item) { fields(item); });
    }

    void Field(bool& value);
    void Field(std::wstring& text);
    void Field(COleDateTime& date);
    void Field(std::vector<std::wstring>& texts);
    void Field(std::vector<std::uint8_t>& bytes);

    void ReadString(std::wstring& text);
    void WriteString(const std::wstring& text);

    template <std::size_t Size>
    void Transfer(void* value);
    template <class T>
    void TransferBlock(std::vector<T>& items, std::size_t count);

    // Written bytes are appended, and not first set to zeros: the block of a screen's picture is most of a message.
    void Put(const void* bytes, std::size_t size)
    {
        const auto* const first = static_cast<const std::uint8_t*>(bytes);
        m_output->insert(m_output->end(), first, first + size);
        m_position += size;
    }
    void PutZeros(std::size_t size)
    {
        m_output->insert(m_output->end(), size, 0);
        m_position += size;
    }

    // Steps over `size` bytes and gives their address; null when measuring or when they are not there.
    std::uint8_t* Advance(std::uint64_t size)
    {
        m_failed |= size > m_size - m_position;
        if (m_failed)
            return nullptr;
        std::uint8_t* const bytes = m_buffer ? m_buffer + m_position : nullptr;
        m_position += static_cast<std::size_t>(size);
        return bytes;
    }

    Mode m_mode;
    std::uint8_t* m_buffer;                        // what is read
    std::vector<std::uint8_t>* m_output = nullptr; // what is written to
    IFieldSource* m_source = nullptr;              // what is filled from
    std::size_t m_size;
    std::size_t m_position = 0;
    std::uint32_t m_version = kProtocolVersion;
    bool m_failed = false;
    bool m_damagedTextsTolerated = false;
    std::size_t m_damagedTexts = 0; // tolerated ones
};

} // namespace CorvaneClient
