// One description of a payload layout serves its size, its writing and its reading:
//
//     template <class Archive>
//     void Fields(Archive& fields) { fields(m_iBoard, m_text); }
//
// A message class derives from CFieldMessage<itself, one of the three bases> and lists its fields once.
#pragma once

#include "boardsdk/Message.h"
#include "boardsdk/StringUtil.h"

#include <optional>
#include <string>

// The text of a message: the wide form that travels, and a narrow copy made on first use.
class CMessageText
{
public:
    CMessageText() = default;
    explicit CMessageText(const wchar_t* text) { Set(text); }
    CMessageText(const CMessageText& other) : m_text(other.m_text) {}
    CMessageText& operator=(const CMessageText& other)
    {
        Set(other.GetString());
        return *this;
    }

    // Null and empty are both no text.
    void Set(const wchar_t* text)
    {
        m_text = text ? text : L"";
        m_narrow.reset();
    }
    void Set(std::optional<std::wstring> text)
    {
        m_text = text.value_or(std::wstring());
        m_narrow.reset();
    }
    const std::wstring& Wide() const { return m_text; }
    // Null for no text.
    const wchar_t* GetString() const { return m_text.empty() ? nullptr : m_text.c_str(); }
    // In the current locale's code page; null for no text or one that does not convert.
    const char* GetStringA() const;

private:
    std::wstring m_text;
    mutable std::optional<std::optional<std::string>> m_narrow;
};

// The size of a payload in bytes.
class CSizeArchive
{
public:
    template <class... Fields>
    void operator()(Fields&... fields)
    {
        (Add(fields), ...);
    }

    int32_t size = 0;

private:
    void Add(const int32_t&) { size += CMessageCodec::SizeOfInt(); }
    void Add(const uint32_t&) { size += CMessageCodec::SizeOfInt(); }
    void Add(const uint8_t&) { size += CMessageCodec::SizeOfByte(); }
    void Add(const bool&) { size += CMessageCodec::SizeOfBool(); }
    void Add(const float&) { size += CMessageCodec::SizeOfFloat(); }
    void Add(const double&) { size += CMessageCodec::SizeOfDouble(); }
    void Add(const CMessageText& text) { size += CMessageCodec::SizeOfString(text.Wide()); }
    void Add(const Bytes& data) { size += CMessageCodec::SizeOfBuffer(data); }
};

class CWriteArchive
{
public:
    explicit CWriteArchive(CWriteCursor& cursor) : m_cursor(cursor) {}

    template <class... Fields>
    void operator()(Fields&... fields)
    {
        (Put(fields), ...);
    }

private:
    void Put(const int32_t& value) { CMessageCodec::WriteInt(m_cursor, value); }
    void Put(const uint32_t& value) { CMessageCodec::WriteInt(m_cursor, static_cast<int32_t>(value)); }
    void Put(const uint8_t& value) { CMessageCodec::WriteByte(m_cursor, value); }
    void Put(const bool& value) { CMessageCodec::WriteBool(m_cursor, value); }
    void Put(const float& value) { CMessageCodec::WriteFloat(m_cursor, value); }
    void Put(const double& value) { CMessageCodec::WriteDouble(m_cursor, value); }
    void Put(const CMessageText& text) { CMessageCodec::WriteString(m_cursor, text.Wide()); }
    void Put(const Bytes& data) { CMessageCodec::WriteBuffer(m_cursor, data); }

    CWriteCursor& m_cursor;
};

// A field past the end of the body reads as 0 and fails the cursor.
class CReadArchive
{
public:
    explicit CReadArchive(CReadCursor& cursor) : m_cursor(cursor) {}

    template <class... Fields>
    void operator()(Fields&... fields)
    {
        (Get(fields), ...);
    }

private:
    void Get(int32_t& value) { value = CMessageCodec::ReadInt(m_cursor); }
    void Get(uint32_t& value) { value = static_cast<uint32_t>(CMessageCodec::ReadInt(m_cursor)); }
    void Get(uint8_t& value) { value = CMessageCodec::ReadByte(m_cursor); }
    void Get(bool& value) { value = CMessageCodec::ReadBool(m_cursor); }
    void Get(float& value) { value = CMessageCodec::ReadFloat(m_cursor); }
    void Get(double& value) { value = CMessageCodec::ReadDouble(m_cursor); }
    void Get(CMessageText& text) { text.Set(CMessageCodec::ReadString(m_cursor)); }
    void Get(Bytes& data) { CMessageCodec::ReadBuffer(m_cursor, data); }

    CReadCursor& m_cursor;
};

// Slots 6 to 8 from the class's Fields. A class may add `bool Accepts() const`, asked after a read that fitted.
template <class Derived, class Base>
class CFieldMessage : public Base
{
public:
    using Base::Base;

    int32_t GetPayloadSize() override
    {
        CSizeArchive archive;
        Self().Fields(archive);
        return archive.size;
    }
    void SerializePayload(CWriteCursor& cursor) override
    {
        CWriteArchive archive(cursor);
        Self().Fields(archive);
    }
    bool DeserializePayload(CReadCursor& cursor) override
    {
        CReadArchive archive(cursor);
        Self().Fields(archive);
        return !cursor.failed && Self().Accepts();
    }

    bool Accepts() const { return true; }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
};
