// The typed messages of the board SDK. A class fixes a payload layout; the message id is a constructor argument, so
// one class serves many ids. A request class takes next the id of the answer it expects, a response class the
// correlation id (any value when the object is built only to read a received frame).
//
// To read a received body, build the class with the expected id (and, for the variable-integer classes, the count
// that the id implies) and call Deserialize. A frame that ends before its fields do is refused.
//
// Getters with several outputs fill them only when every pointer is given, unless a comment says otherwise.
#pragma once

#include "boardsdk/MessageFields.h"

#include <initializer_list>
#include <vector>

// A text alone; the three kinds of message share the layout.
template <class Derived, class Base>
class CTextMessageBase : public CFieldMessage<Derived, Base>
{
public:
    template <class... BaseArguments>
    explicit CTextMessageBase(const wchar_t* text, BaseArguments... arguments)
        : CFieldMessage<Derived, Base>(arguments...), m_text(text)
    {
    }
    const wchar_t* GetString() const { return m_text.GetString(); }
    const char* GetStringA() const { return m_text.GetStringA(); }

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_text);
    }

private:
    CMessageText m_text;
};

class CStringMessage : public CTextMessageBase<CStringMessage, CAsyncMessageBase>
{
public:
    CStringMessage(int32_t id, const wchar_t* text = nullptr) : CTextMessageBase(text, id) {}
};

class CStringRequestMessage : public CTextMessageBase<CStringRequestMessage, CBlockingRequestMessageBase>
{
public:
    CStringRequestMessage(int32_t id, int32_t responseId, const wchar_t* text = nullptr)
        : CTextMessageBase(text, id, responseId)
    {
    }
};

class CStringResponseMessage : public CTextMessageBase<CStringResponseMessage, CBlockingResponseMessageBase>
{
public:
    CStringResponseMessage(int32_t id, int32_t correlationId, const wchar_t* text = nullptr)
        : CTextMessageBase(text, id, correlationId)
    {
    }
};

class CEmptyMessage : public CFieldMessage<CEmptyMessage, CAsyncMessageBase>
{
public:
    explicit CEmptyMessage(int32_t id) : CFieldMessage(id) {}

    template <class Archive>
    void Fields(Archive&)
    {
    }
};

class CEmptyRequestMessage : public CFieldMessage<CEmptyRequestMessage, CBlockingRequestMessageBase>
{
public:
    CEmptyRequestMessage(int32_t id, int32_t responseId) : CFieldMessage(id, responseId) {}

    template <class Archive>
    void Fields(Archive&)
    {
    }
};

class CEmptyResponseMessage : public CFieldMessage<CEmptyResponseMessage, CBlockingResponseMessageBase>
{
public:
    CEmptyResponseMessage(int32_t id, int32_t correlationId) : CFieldMessage(id, correlationId) {}

    template <class Archive>
    void Fields(Archive&)
    {
    }
};

// CLongMessage and CIntMessage have the same payload; only their ids tell them apart.
class CLongMessage : public CFieldMessage<CLongMessage, CAsyncMessageBase>
{
public:
    CLongMessage(int32_t id, int32_t value = 0) : CFieldMessage(id), m_lValue(value) {}
    int32_t GetValue() const { return m_lValue; }

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_lValue);
    }

private:
    int32_t m_lValue;
};

class CIntMessage : public CFieldMessage<CIntMessage, CAsyncMessageBase>
{
public:
    CIntMessage(int32_t id, int32_t value = 0) : CFieldMessage(id), m_iValue(value) {}
    int32_t GetValue() const { return m_iValue; }

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_iValue);
    }

private:
    int32_t m_iValue;
};

class CBooleanMessage : public CFieldMessage<CBooleanMessage, CAsyncMessageBase>
{
public:
    CBooleanMessage(int32_t id, bool value = false) : CFieldMessage(id), m_bValue(value) {}
    bool GetValue() const { return m_bValue; }

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_bValue);
    }

private:
    bool m_bValue;
};

class C3UCMessage : public CFieldMessage<C3UCMessage, CAsyncMessageBase>
{
public:
    C3UCMessage(int32_t id, uint8_t a = 0, uint8_t b = 0, uint8_t c = 0) : CFieldMessage(id), m_values{a, b, c} {}
    void GetValues(uint8_t* a, uint8_t* b, uint8_t* c) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_values[0], m_values[1], m_values[2]);
    }

private:
    uint8_t m_values[3];
};

// A buffer with a separate length field, which must agree with it when read: a message built with a length but no
// data cannot be read back.
class CBuf2UCMessage : public CFieldMessage<CBuf2UCMessage, CAsyncMessageBase>
{
public:
    CBuf2UCMessage(int32_t id, const uint8_t* data = nullptr, int32_t length = 0, uint8_t a = 0, uint8_t b = 0);
    // With a size of 0 or no destination, sets the size to the stored length. Otherwise, when the size is at least
    // the stored length, copies the data and, when both byte pointers are given, the two bytes.
    void GetData(uint8_t* destination, int32_t* size, uint8_t* a, uint8_t* b) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_data, m_iLength, m_a, m_b);
    }
    bool Accepts() const { return static_cast<int64_t>(m_data.size()) == m_iLength; }

private:
    Bytes m_data;
    int32_t m_iLength;
    uint8_t m_a;
    uint8_t m_b;
};

class C2IBufMessage : public CFieldMessage<C2IBufMessage, CAsyncMessageBase>
{
public:
    C2IBufMessage(int32_t id, int32_t a = 0, int32_t b = 0, const uint8_t* data = nullptr, int32_t length = 0);
    // Sets a and b through the pointers that are given; then as CBuf2UCMessage::GetData for the data.
    void GetData(int32_t* a, int32_t* b, uint8_t* destination, int32_t* size) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_a, m_b, m_data, m_iLength);
    }
    bool Accepts() const { return static_cast<int64_t>(m_data.size()) == m_iLength; }

private:
    int32_t m_a;
    int32_t m_b;
    Bytes m_data;
    int32_t m_iLength;
};

class C2IntMessage : public CFieldMessage<C2IntMessage, CAsyncMessageBase>
{
public:
    C2IntMessage(int32_t id, int32_t a = 0, int32_t b = 0) : CFieldMessage(id), m_a(a), m_b(b) {}
    void GetValues(int32_t* a, int32_t* b) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_a, m_b);
    }

private:
    int32_t m_a;
    int32_t m_b;
};

class C3IntMessage : public CFieldMessage<C3IntMessage, CAsyncMessageBase>
{
public:
    C3IntMessage(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0) : CFieldMessage(id), m_a(a), m_b(b), m_c(c) {}
    void GetValues(int32_t* a, int32_t* b, int32_t* c) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_a, m_b, m_c);
    }

private:
    int32_t m_a;
    int32_t m_b;
    int32_t m_c;
};

class C5DMessage : public CFieldMessage<C5DMessage, CAsyncMessageBase>
{
public:
    C5DMessage(int32_t id, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0)
        : CFieldMessage(id), m_values{a, b, c, d, e}
    {
    }
    void GetValues(double* a, double* b, double* c, double* d, double* e) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]);
    }

private:
    double m_values[5];
};

class C1i1bMessage : public CFieldMessage<C1i1bMessage, CAsyncMessageBase>
{
public:
    C1i1bMessage(int32_t id, int32_t value = 0, bool flag = false) : CFieldMessage(id), m_iValue(value), m_bFlag(flag)
    {
    }
    void GetValues(int32_t* value, bool* flag) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_iValue, m_bFlag);
    }

private:
    int32_t m_iValue;
    bool m_bFlag;
};

class C2i1bStringMessage : public CFieldMessage<C2i1bStringMessage, CAsyncMessageBase>
{
public:
    C2i1bStringMessage(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0, bool flag = false,
                       const wchar_t* text = nullptr)
        : CFieldMessage(id), m_a(a), m_b(b), m_c(c), m_bFlag(flag), m_text(text)
    {
    }
    // Copies the numbers, and the text cut to capacity − 1 units with a NUL (an empty text when there is none).
    void GetValues(int32_t* a, int32_t* b, int32_t* c, bool* flag, wchar_t* text, size_t capacity) const;
    // The same with the text in the current locale's code page, always terminated within the capacity.
    void GetValuesA(int32_t* a, int32_t* b, int32_t* c, bool* flag, char* text, size_t capacity) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_a, m_b, m_c, m_bFlag, m_text);
    }

private:
    int32_t m_a;
    int32_t m_b;
    int32_t m_c;
    bool m_bFlag;
    CMessageText m_text;
};

// Five integers and a window handle.
class C5i1uiMessage : public CFieldMessage<C5i1uiMessage, CAsyncMessageBase>
{
public:
    C5i1uiMessage(int32_t id, int32_t a = 0, int32_t b = 0, int32_t c = 0, int32_t d = 0, int32_t e = 0, uint32_t f = 0)
        : CFieldMessage(id), m_values{a, b, c, d, e}, m_uValue(f)
    {
    }
    void GetValues(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e, uint32_t* f) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_values[0], m_values[1], m_values[2], m_values[3], m_values[4], m_uValue);
    }

private:
    int32_t m_values[5];
    uint32_t m_uValue;
};

// The integers alone travel; a receiver builds the message with as many as the id implies, and reads that many.
template <class Base, class Derived>
class CVariableIntBase : public CFieldMessage<Derived, Base>
{
public:
    template <class... BaseArguments>
    explicit CVariableIntBase(std::vector<int32_t> values, BaseArguments... arguments)
        : CFieldMessage<Derived, Base>(arguments...), m_values(std::move(values))
    {
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_values.size()); }
    // Fills the outputs in order only when there are as many as the values held; false otherwise.
    bool GetValues(std::initializer_list<int32_t*> outputs) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        for (int32_t& value : m_values)
            fields(value);
    }

private:
    std::vector<int32_t> m_values;
};

class CVariableIntMessage : public CVariableIntBase<CAsyncMessageBase, CVariableIntMessage>
{
public:
    CVariableIntMessage(int32_t id, std::vector<int32_t> values) : CVariableIntBase(std::move(values), id) {}
};

class CVariableIntRequestMessage : public CVariableIntBase<CBlockingRequestMessageBase, CVariableIntRequestMessage>
{
public:
    CVariableIntRequestMessage(int32_t id, int32_t responseId, std::vector<int32_t> values)
        : CVariableIntBase(std::move(values), id, responseId)
    {
    }
};

class CVariableIntResponseMessage : public CVariableIntBase<CBlockingResponseMessageBase, CVariableIntResponseMessage>
{
public:
    CVariableIntResponseMessage(int32_t id, int32_t correlationId, std::vector<int32_t> values)
        : CVariableIntBase(std::move(values), id, correlationId)
    {
    }
};

class CToolMessage : public CFieldMessage<CToolMessage, CAsyncMessageBase>
{
public:
    CToolMessage(int32_t id, int32_t a = 0, int32_t b = 0, uint32_t c = 0, float d = 0, uint32_t e = 0, float f = 0,
                 int32_t g = 0)
        : CFieldMessage(id), m_a(a), m_b(b), m_c(c), m_d(d), m_e(e), m_f(f), m_g(g)
    {
    }
    void GetValues(int32_t* a, int32_t* b, uint32_t* c, float* d, uint32_t* e, float* f, int32_t* g) const;

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_a, m_b, m_c, m_d, m_e, m_f, m_g);
    }

private:
    int32_t m_a;
    int32_t m_b;
    uint32_t m_c;
    float m_d;
    uint32_t m_e;
    float m_f;
    int32_t m_g;
};

class C1i1StringMessage : public CFieldMessage<C1i1StringMessage, CAsyncMessageBase>
{
public:
    C1i1StringMessage(int32_t id, int32_t value = 0, const wchar_t* text = nullptr)
        : CFieldMessage(id), m_iValue(value), m_text(text)
    {
    }
    int32_t GetValue() const { return m_iValue; }
    const wchar_t* GetString() const { return m_text.GetString(); }
    const char* GetStringA() const { return m_text.GetStringA(); }

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_iValue, m_text);
    }

private:
    int32_t m_iValue;
    CMessageText m_text;
};

class C2i1StringMessage : public CFieldMessage<C2i1StringMessage, CAsyncMessageBase>
{
public:
    C2i1StringMessage(int32_t id, int32_t a = 0, int32_t b = 0, const wchar_t* text = nullptr)
        : CFieldMessage(id), m_a(a), m_b(b), m_text(text)
    {
    }
    int32_t GetValue1() const { return m_a; }
    int32_t GetValue2() const { return m_b; }
    const wchar_t* GetString() const { return m_text.GetString(); }
    const char* GetStringA() const { return m_text.GetStringA(); }

    template <class Archive>
    void Fields(Archive& fields)
    {
        fields(m_a, m_b, m_text);
    }

private:
    int32_t m_a;
    int32_t m_b;
    CMessageText m_text;
};

// An array behind its count. A null array or a count that is not positive keeps no values.
template <class Value, class Base>
class CArrayMessageBase : public Base
{
public:
    template <class... BaseArguments>
    CArrayMessageBase(const Value* values, int32_t count, BaseArguments... arguments) : Base(arguments...)
    {
        if (values && count > 0)
            m_values.assign(values, values + count);
    }

    int32_t GetCount() const { return static_cast<int32_t>(m_values.size()); }
    // Copies every value, only when there are values and the capacity holds them all.
    bool GetValues(Value* destination, int32_t capacity) const;

    int32_t GetPayloadSize() override;
    void SerializePayload(CWriteCursor& cursor) override;
    bool DeserializePayload(CReadCursor& cursor) override;

private:
    std::vector<Value> m_values;
};

class CFloatArrayMessage : public CArrayMessageBase<float, CAsyncMessageBase>
{
public:
    CFloatArrayMessage(int32_t id, const float* values = nullptr, int32_t count = 0)
        : CArrayMessageBase(values, count, id)
    {
    }
};

class CIntArrayResponseMessage : public CArrayMessageBase<int32_t, CBlockingResponseMessageBase>
{
public:
    CIntArrayResponseMessage(int32_t id, int32_t correlationId, const int32_t* values = nullptr, int32_t count = 0)
        : CArrayMessageBase(values, count, id, correlationId)
    {
    }
};

// Each makes a new message into `message`. The narrow twins convert their text with the current locale's code page;
// a text that does not convert gives a message without text.
void CreateStringMessage(CIntfRef<MessageIntf>& message, int32_t id, const wchar_t* text);
void CreateStringMessage(CIntfRef<MessageIntf>& message, int32_t id, const char* text);
void CreateEmptyMessage(CIntfRef<MessageIntf>& message, int32_t id);
void CreateLongMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value);
void CreateIntMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value);
void CreateBooleanMessage(CIntfRef<MessageIntf>& message, int32_t id, bool value);
void Create3UCMessage(CIntfRef<MessageIntf>& message, int32_t id, uint8_t a, uint8_t b, uint8_t c);
void CreateBuf2UCMessage(CIntfRef<MessageIntf>& message, int32_t id, const uint8_t* data, int32_t length, uint8_t a,
                         uint8_t b);
void Create2IBufMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, const uint8_t* data,
                        int32_t length);
void Create2IntMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b);
void Create3IntMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c);
void Create5DMessage(CIntfRef<MessageIntf>& message, int32_t id, double a, double b, double c, double d, double e);
void Create1i1bMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value, bool flag);
void Create2i1bStringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c, bool flag,
                             const wchar_t* text);
void Create2i1bStringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c, bool flag,
                             const char* text);
void Create5i1uiMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c, int32_t d,
                        int32_t e, uint32_t f);
void CreateVariableIntMessage(CIntfRef<MessageIntf>& message, int32_t id, std::vector<int32_t> values);
void CreateEmptyRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId);
void CreateEmptyResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId);
void CreateVariableIntRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId,
                                     std::vector<int32_t> values);
void CreateVariableIntResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                      std::vector<int32_t> values);
void CreateToolMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, uint32_t c, float d,
                       uint32_t e, float f, int32_t g);
void Create1i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value, const wchar_t* text);
void Create1i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value, const char* text);
void Create2i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, const wchar_t* text);
void Create2i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, const char* text);
void CreateStringResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                 const wchar_t* text);
void CreateStringResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId, const char* text);
void CreateStringRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId, const wchar_t* text);
void CreateStringRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId, const char* text);
void CreateFloatArrayMessage(CIntfRef<MessageIntf>& message, int32_t id, const float* values, int32_t count);
void CreateIntArrayResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                   const int32_t* values, int32_t count);
