/*
 * Holds the getters, the array payload code and the creator functions of the typed messages. A
 * creator builds one message object and stores it in the caller's reference; creators taking
 * narrow text first widen it and then call their wide twin. Getters check their pointers before
 * writing, and the buffer getters also serve as a size query. The array classes read and write
 * their payload here by hand, while the other classes describe theirs through Fields. The template
 * members are defined here too, so the explicit instantiations supply them to the rest of the
 * program.
 */
#include "boardsdk/TypedMessages.h"

#include <cstring>

namespace
{
// The fold stops at the first null pointer. Getters call it before their first write, so a refused
// call leaves every output as it was.
template <class... Pointers>
bool AllGiven(Pointers*... pointers)
{
    return ((pointers != nullptr) && ...);
}

// Null data or a length of 0 or less gives an empty buffer. Otherwise `length` bytes must be
// readable at `data`.
Bytes CopyOf(const uint8_t* data, int32_t length)
{
    return data && length > 0 ? Bytes(data, data + length) : Bytes();
}

// The size in or out, as the two buffer messages share it.
void CopyData(const Bytes& stored, int32_t storedLength, uint8_t* destination, int32_t* size, bool& copied)
{
    copied = false;
    if (!size)
        return;
    // The size query: the caller passes a size of 0 or no destination, learns the stored length,
    // and calls again with a buffer. `copied` stays false, so CBuf2UCMessage::GetData does not
    // deliver its two bytes on this call.
    if (*size == 0 || !destination)
    {
        *size = storedLength;
        return;
    }
    // The declared length and the real buffer can differ, so the destination must hold both. A
    // message built with length 8 and null data stores 0 bytes: a size of 5 is refused, while a
    // size of 8 succeeds and copies nothing. On success the size is not changed, and when it is
    // too small neither the size nor the destination is touched.
    if (*size >= storedLength && static_cast<int64_t>(stored.size()) <= *size)
    {
        if (!stored.empty())
            std::memcpy(destination, stored.data(), stored.size());
        copied = true;
    }
}

// A converted copy of a narrow text, null when there is none or it does not convert.
std::optional<std::wstring> Widen(const char* text)
{
    return text ? CStringUtil::AnsiToWide(text) : std::nullopt;
}

// The pointer is valid only while the optional lives. The narrow creators pass a temporary, which
// lasts until the wide creator they call has returned.
const wchar_t* OrNull(const std::optional<std::wstring>& text)
{
    return text ? text->c_str() : nullptr;
}
} // namespace

void C3UCMessage::GetValues(uint8_t* a, uint8_t* b, uint8_t* c) const
{
    if (!AllGiven(a, b, c))
        return;
    *a = m_values[0];
    *b = m_values[1];
    *c = m_values[2];
}

// The length is kept as given, not taken from the copied data. With null data and a length of 8,
// the buffer is empty but the size query still answers 8.
CBuf2UCMessage::CBuf2UCMessage(int32_t id, const uint8_t* data, int32_t length, uint8_t a, uint8_t b)
    : CFieldMessage(id), m_data(CopyOf(data, length)), m_iLength(length), m_a(a), m_b(b)
{
}

// The two bytes are written only together with a successful copy, so a caller cannot get them from
// a size query. Leaving out either pointer skips both bytes but not the data.
void CBuf2UCMessage::GetData(uint8_t* destination, int32_t* size, uint8_t* a, uint8_t* b) const
{
    bool copied = false;
    CopyData(m_data, m_iLength, destination, size, copied);
    if (copied && AllGiven(a, b))
    {
        *a = m_a;
        *b = m_b;
    }
}

C2IBufMessage::C2IBufMessage(int32_t id, int32_t a, int32_t b, const uint8_t* data, int32_t length)
    : CFieldMessage(id), m_a(a), m_b(b), m_data(CopyOf(data, length)), m_iLength(length)
{
}

// Unlike CBuf2UCMessage::GetData, the two numbers are written independently of the copy, so they
// arrive even on a size query or when the destination is too small.
void C2IBufMessage::GetData(int32_t* a, int32_t* b, uint8_t* destination, int32_t* size) const
{
    if (a)
        *a = m_a;
    if (b)
        *b = m_b;
    bool copied = false;
    CopyData(m_data, m_iLength, destination, size, copied);
}

void C2IntMessage::GetValues(int32_t* a, int32_t* b) const
{
    if (!AllGiven(a, b))
        return;
    *a = m_a;
    *b = m_b;
}

void C3IntMessage::GetValues(int32_t* a, int32_t* b, int32_t* c) const
{
    if (!AllGiven(a, b, c))
        return;
    *a = m_a;
    *b = m_b;
    *c = m_c;
}

void C5DMessage::GetValues(double* a, double* b, double* c, double* d, double* e) const
{
    if (!AllGiven(a, b, c, d, e))
        return;
    // Assigns pairwise by position, so both lists must keep the same order.
    std::tie(*a, *b, *c, *d, *e) = std::tie(m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]);
}

void C1i1bMessage::GetValues(int32_t* value, bool* flag) const
{
    if (!AllGiven(value, flag))
        return;
    *value = m_iValue;
    *flag = m_bFlag;
}

// A capacity of 0 leaves no room for the terminator, so the call is refused as a whole and the
// numbers are not written either.
void C2i1bStringMessage::GetValues(int32_t* a, int32_t* b, int32_t* c, bool* flag, wchar_t* text, size_t capacity) const
{
    if (!AllGiven(a, b, c, flag, text) || capacity == 0)
        return;
    *a = m_a;
    *b = m_b;
    *c = m_c;
    *flag = m_bFlag;
    const std::wstring& wide = m_text.Wide();
    // One unit is reserved for the terminator: with a capacity of 4, "abcde" is cut to "abc" and
    // the NUL goes to index 3.
    const size_t length = std::min(wide.size(), capacity - 1);
    std::copy_n(wide.begin(), length, text);
    text[length] = L'\0';
}

void C2i1bStringMessage::GetValuesA(int32_t* a, int32_t* b, int32_t* c, bool* flag, char* text, size_t capacity) const
{
    if (!AllGiven(a, b, c, flag, text) || capacity == 0)
        return;
    *a = m_a;
    *b = m_b;
    *c = m_c;
    *flag = m_bFlag;
    const char* narrow = m_text.GetStringA();
    // Here the capacity counts bytes of the narrow text, not characters. A null text is treated as
    // having length 0, so the output becomes an empty string.
    const size_t length = narrow ? std::min(std::strlen(narrow), capacity - 1) : 0;
    std::copy_n(narrow ? narrow : "", length, text);
    text[length] = '\0';
}

void C5i1uiMessage::GetValues(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e, uint32_t* f) const
{
    if (!AllGiven(a, b, c, d, e, f))
        return;
    std::tie(*a, *b, *c, *d, *e) = std::tie(m_values[0], m_values[1], m_values[2], m_values[3], m_values[4]);
    *f = m_uValue;
}

void CToolMessage::GetValues(int32_t* a, int32_t* b, uint32_t* c, float* d, uint32_t* e, float* f, int32_t* g) const
{
    if (!AllGiven(a, b, c, d, e, f, g))
        return;
    // The order matters more than it looks: tuple assignment converts between number types, so
    // swapping an integer with a float here would still compile and deliver wrong values.
    std::tie(*a, *b, *c, *d, *e, *f, *g) = std::tie(m_a, m_b, m_c, m_d, m_e, m_f, m_g);
}

// The number of outputs must equal the number of values exactly; a message with three values
// refuses two or four pointers. Nothing is written unless every pointer is given. An empty list on
// an empty message succeeds.
template <class Base, class Derived>
bool CVariableIntBase<Base, Derived>::GetValues(std::initializer_list<int32_t*> outputs) const
{
    if (outputs.size() != m_values.size() || std::ranges::count(outputs, nullptr) > 0)
        return false;
    auto value = m_values.begin();
    for (int32_t* output : outputs)
        *output = *value++;
    return true;
}

// The definition of GetValues is visible only here, so each base and class pair that uses it needs
// a line of its own; without it, callers elsewhere would not link.
template class CVariableIntBase<CAsyncMessageBase, CVariableIntMessage>;
template class CVariableIntBase<CBlockingRequestMessageBase, CVariableIntRequestMessage>;
template class CVariableIntBase<CBlockingResponseMessageBase, CVariableIntResponseMessage>;

namespace
{
// These overloads let the array template pick the codec call from its element type. A new element
// type needs both a WriteValue and a ReadValue.
void WriteValue(CWriteCursor& cursor, float value)
{
    CMessageCodec::WriteFloat(cursor, value);
}
void WriteValue(CWriteCursor& cursor, int32_t value)
{
    CMessageCodec::WriteInt(cursor, value);
}
void ReadValue(CReadCursor& cursor, float& value)
{
    value = CMessageCodec::ReadFloat(cursor);
}
void ReadValue(CReadCursor& cursor, int32_t& value)
{
    value = CMessageCodec::ReadInt(cursor);
}
} // namespace

// An empty array answers false, so a caller that must tell "empty" from "too small" should ask
// GetCount first. A larger capacity is fine; the elements beyond the count are left alone.
template <class Value, class Base>
bool CArrayMessageBase<Value, Base>::GetValues(Value* destination, int32_t capacity) const
{
    if (!destination || m_values.empty() || capacity < GetCount())
        return false;
    std::ranges::copy(m_values, destination);
    return true;
}

// One slot for the count and one for each value, so three values take four slots. The size of an
// integer is used for floats as well, so this depends on the codec giving both the same width. It
// must match what SerializePayload writes.
template <class Value, class Base>
int32_t CArrayMessageBase<Value, Base>::GetPayloadSize()
{
    return CMessageCodec::SizeOfInt() * (1 + GetCount());
}

template <class Value, class Base>
void CArrayMessageBase<Value, Base>::SerializePayload(CWriteCursor& cursor)
{
    CMessageCodec::WriteInt(cursor, GetCount());
    for (Value value : m_values)
        WriteValue(cursor, value);
}

// Replaces the values held before. Clearing first means that a refused count leaves the array
// empty rather than with stale values.
template <class Value, class Base>
bool CArrayMessageBase<Value, Base>::DeserializePayload(CReadCursor& cursor)
{
    m_values.clear();
    const int32_t count = CMessageCodec::ReadInt(cursor);
    // A count of 0 or less is read as an empty array and accepted, provided that the count itself
    // could be read.
    if (count <= 0)
        return !cursor.failed;
    // Checked before the resize, so a short frame that claims a million values is refused without
    // allocating room for them.
    if (!cursor.CanHold(count, CMessageCodec::SizeOfInt()))
        return false;
    m_values.resize(static_cast<size_t>(count));
    for (Value& value : m_values)
        ReadValue(cursor, value);
    // When this answers false the array already has its full size, but its contents are not to be
    // used.
    return !cursor.failed;
}

// As with the variable-integer classes, an array class with a new element type or base needs an
// instantiation here.
template class CArrayMessageBase<float, CAsyncMessageBase>;
template class CArrayMessageBase<int32_t, CBlockingResponseMessageBase>;

void CreateStringMessage(CIntfRef<MessageIntf>& message, int32_t id, const wchar_t* text)
{
    message = new CStringMessage(id, text);
}

// OrNull yields a wide pointer, so the call resolves to the wide overload and not back to this
// one.
void CreateStringMessage(CIntfRef<MessageIntf>& message, int32_t id, const char* text)
{
    CreateStringMessage(message, id, OrNull(Widen(text)));
}

void CreateEmptyMessage(CIntfRef<MessageIntf>& message, int32_t id)
{
    message = new CEmptyMessage(id);
}

void CreateLongMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value)
{
    message = new CLongMessage(id, value);
}

void CreateIntMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value)
{
    message = new CIntMessage(id, value);
}

void CreateBooleanMessage(CIntfRef<MessageIntf>& message, int32_t id, bool value)
{
    message = new CBooleanMessage(id, value);
}

void Create3UCMessage(CIntfRef<MessageIntf>& message, int32_t id, uint8_t a, uint8_t b, uint8_t c)
{
    message = new C3UCMessage(id, a, b, c);
}

// The data comes before the two bytes, whereas Create2IBufMessage takes its numbers first. Each
// follows the field order of its own class.
void CreateBuf2UCMessage(CIntfRef<MessageIntf>& message, int32_t id, const uint8_t* data, int32_t length, uint8_t a,
                         uint8_t b)
{
    message = new CBuf2UCMessage(id, data, length, a, b);
}

void Create2IBufMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, const uint8_t* data,
                        int32_t length)
{
    message = new C2IBufMessage(id, a, b, data, length);
}

void Create2IntMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b)
{
    message = new C2IntMessage(id, a, b);
}

void Create3IntMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c)
{
    message = new C3IntMessage(id, a, b, c);
}

void Create5DMessage(CIntfRef<MessageIntf>& message, int32_t id, double a, double b, double c, double d, double e)
{
    message = new C5DMessage(id, a, b, c, d, e);
}

void Create1i1bMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value, bool flag)
{
    message = new C1i1bMessage(id, value, flag);
}

void Create2i1bStringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c, bool flag,
                             const wchar_t* text)
{
    message = new C2i1bStringMessage(id, a, b, c, flag, text);
}

void Create2i1bStringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c, bool flag,
                             const char* text)
{
    Create2i1bStringMessage(message, id, a, b, c, flag, OrNull(Widen(text)));
}

void Create5i1uiMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, int32_t c, int32_t d,
                        int32_t e, uint32_t f)
{
    message = new C5i1uiMessage(id, a, b, c, d, e, f);
}

// The vector is taken by value and moved into the message, so a caller that moves its own vector
// in avoids copying the elements.
void CreateVariableIntMessage(CIntfRef<MessageIntf>& message, int32_t id, std::vector<int32_t> values)
{
    message = new CVariableIntMessage(id, std::move(values));
}

void CreateEmptyRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId)
{
    message = new CEmptyRequestMessage(id, responseId);
}

void CreateEmptyResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId)
{
    message = new CEmptyResponseMessage(id, correlationId);
}

// `responseId` names the message id of the expected answer. It has the same type as `id`, so the
// compiler does not notice when the two are swapped.
void CreateVariableIntRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId,
                                     std::vector<int32_t> values)
{
    message = new CVariableIntRequestMessage(id, responseId, std::move(values));
}

// The third argument is the correlation id, not a response id as in the request creator above.
void CreateVariableIntResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                      std::vector<int32_t> values)
{
    message = new CVariableIntResponseMessage(id, correlationId, std::move(values));
}

// Integers and floats alternate here and convert silently into each other, so the arguments must
// follow the order of CToolMessage::GetValues.
void CreateToolMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, uint32_t c, float d,
                       uint32_t e, float f, int32_t g)
{
    message = new CToolMessage(id, a, b, c, d, e, f, g);
}

void Create1i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value, const wchar_t* text)
{
    message = new C1i1StringMessage(id, value, text);
}

void Create1i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value, const char* text)
{
    Create1i1StringMessage(message, id, value, OrNull(Widen(text)));
}

void Create2i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, const wchar_t* text)
{
    message = new C2i1StringMessage(id, a, b, text);
}

void Create2i1StringMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t a, int32_t b, const char* text)
{
    Create2i1StringMessage(message, id, a, b, OrNull(Widen(text)));
}

void CreateStringResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId, const wchar_t* text)
{
    message = new CStringResponseMessage(id, correlationId, text);
}

void CreateStringResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId, const char* text)
{
    CreateStringResponseMessage(message, id, correlationId, OrNull(Widen(text)));
}

void CreateStringRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId, const wchar_t* text)
{
    message = new CStringRequestMessage(id, responseId, text);
}

void CreateStringRequestMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t responseId, const char* text)
{
    CreateStringRequestMessage(message, id, responseId, OrNull(Widen(text)));
}

// `count` is in elements, not bytes, and must not exceed what `values` points to, because the
// constructor copies that many.
void CreateFloatArrayMessage(CIntfRef<MessageIntf>& message, int32_t id, const float* values, int32_t count)
{
    message = new CFloatArrayMessage(id, values, count);
}

// Null values or a count of 0 or less still produce a message, which then carries only a count of
// 0.
void CreateIntArrayResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                   const int32_t* values, int32_t count)
{
    message = new CIntArrayResponseMessage(id, correlationId, values, count);
}
