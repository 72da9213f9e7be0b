/*
 * Carries out the facade calls that take more than one forwarding line, and settles who owns the
 * engine behind each facade. The constructors either create a private engine, borrow one or take
 * the shared one, and the destructors undo exactly that. Calls with narrow text mostly convert it
 * and run their wide overload, so both forms send the same request; a few hand the narrow text
 * straight to a message. Block setters and getters work on the engine's cached board record, while
 * the rest become a command or a query whose result code is returned or folded into a value.
 */
#include "boardsdk/QBSDKFacades.h"

#include "boardsdk/StringUtil.h"

namespace
{
// Runs a call with the wide form of a narrow text; Failed, without the call, when there is none or it does not
// convert.
template <class Call>
int32_t WithWide(const char* text, Call call)
{
    // A null text ends here with Failed before the engine is asked anything, so narrow overloads
    // built on this helper report Failed for null even when there is no connection. Send148 wants
    // another code and tests for null itself.
    if (!text)
        return QBSDKResult::Failed;
    const std::optional<std::wstring> wide = CStringUtil::AnsiToWide(text);
    // The wide buffer is a local of this function, so the pointer is good only until the call
    // returns; a call must not keep it.
    return wide ? call(wide->c_str()) : QBSDKResult::Failed;
}

// The form for two texts. The conversions are nested so that both wide buffers are alive while the
// call runs; if either text is null or does not convert, the result is Failed and the call is not
// made.
template <class Call>
int32_t WithWide(const char* first, const char* second, Call call)
{
    return WithWide(first, [&](const wchar_t* wideFirst) {
        return WithWide(second, [&](const wchar_t* wideSecond) { return call(wideFirst, wideSecond); });
    });
}

// Runs a query whose answer is one text. The caller's string is replaced only by a successful,
// non-empty answer: after Success with an empty text it still holds what it held before.
int32_t QueryStringAnswer(CQBSDKInternal& engine, int32_t id, const CVariableData& request, std::wstring& answer)
{
    // The engine writes into a local string, so whatever a failed query leaves there does not
    // reach the caller.
    std::wstring text;
    const int32_t result = engine.QueryData(id, request, {&text});
    if (result == QBSDKResult::Success && !text.empty())
        answer = text;
    return result;
}

// Leaves the narrow string as it was when the wide text is empty or does not convert, which
// matches how QueryStringAnswer treats an empty answer.
void Narrow(const std::wstring& wide, std::string& narrow)
{
    if (std::optional<std::string> converted = CStringUtil::WideToAnsi(wide); converted && !wide.empty())
        narrow = std::move(*converted);
}

// The queries that take a number, a text and a number, and answer a text.
int32_t QueryNumberTextNumber(CQBSDKInternal& engine, int32_t id, int32_t a, const wchar_t* text, int32_t b,
                              std::wstring& answer)
{
    // The braces fix the order of the values in the request: number, text, number. Queries 215 and
    // 254 both rely on it.
    return QueryStringAnswer(engine, id,
                             {VariableValue::Int(a), VariableValue::WideString(text), VariableValue::Int(b)}, answer);
}

int32_t QueryNumberTextNumber(CQBSDKInternal& engine, int32_t id, int32_t a, const char* text, int32_t b,
                              std::string& answer)
{
    // The wide pointer and the wide answer select the other overload, so this does not call
    // itself. The local answer starts empty, so a failed query leaves the caller's string alone.
    // The returned code is the query's own, even when the answer does not convert to narrow text.
    return WithWide(text, [&](const wchar_t* wide) {
        std::wstring wideAnswer;
        const int32_t result = QueryNumberTextNumber(engine, id, a, wide, b, wideAnswer);
        Narrow(wideAnswer, answer);
        return result;
    });
}

// The floats of a grid message: the leading values, the two counts, then x and y of every point.
std::optional<std::vector<float>> GridFloats(std::initializer_list<float> leading, int32_t countA, int32_t countB,
                                             const float* points)
{
    // The product is formed in 64 bits, because 65536 by 65536 is 4294967296 and would overflow
    // 32. The signs are tested separately, since -2 by -3 would give a plausible 6. With the limit
    // of 80, a grid of 8 by 10 passes and one of 9 by 9 is refused. Null points are accepted for
    // an empty grid.
    const int64_t count = int64_t{countA} * countB;
    if (countA < 0 || countB < 0 || count > kMaxBoardPoints || (count > 0 && !points))
        return std::nullopt;
    std::vector<float> values(leading);
    values.push_back(static_cast<float>(countA));
    values.push_back(static_cast<float>(countB));
    // Each point is two floats, so the caller's array must hold 2 * count of them. A grid of 2 by
    // 3 adds 12 floats after the leading values and the two counts.
    values.insert(values.end(), points, points + 2 * count);
    return values;
}
} // namespace

// A given engine is borrowed: nothing is taken here and nothing is released later. Null takes the
// shared engine once, and usesSharedEngine records that so the destructor gives it back once.
CQBSDKFacadeBase::CQBSDKFacadeBase(CQBSDKInternal* engine)
    : m_pInternal(engine ? engine : CQBSDKInternal::GetSharedQBSDKInternal(QBSDKVersion::Second)),
      usesSharedEngine(!engine)
{
}

CQBSDKFacadeBase::~CQBSDKFacadeBase()
{
    // A facade built over a CQBSDK2 skips this even when that object uses the shared engine,
    // because the release then belongs to the CQBSDK2.
    if (usesSharedEngine && m_pInternal)
        CQBSDKInternal::ReleaseSharedQBSDKInternal();
    m_pInternal = nullptr;
}

// The base class is initialised before the members, so it receives the plain pointer first and the
// unique_ptr adopts a private engine in the body. An empty m_pOwnEngine afterwards means that the
// engine is the shared one.
CQBSDK2::CQBSDK2(bool ownEngine)
    : CQBSDKCommonCalls(ownEngine ? new CQBSDKInternal(nullptr, QBSDKVersion::Second)
                                  : CQBSDKInternal::GetSharedQBSDKInternal(QBSDKVersion::Second))
{
    if (ownEngine)
        m_pOwnEngine.reset(m_pInternal);
}

CQBSDK2::~CQBSDK2()
{
    if (!m_pInternal)
        return;
    // The same test tells the two cases apart at the end: a private engine is destroyed, the
    // shared one is released to match the constructor's GetSharedQBSDKInternal.
    if (m_pOwnEngine)
        m_pOwnEngine.reset();
    else
        CQBSDKInternal::ReleaseSharedQBSDKInternal();
    m_pInternal = nullptr;
}

// Hands itself to a new private engine of the first interface version, where CQBSDK2 passes null.
// At that moment neither this class's members nor those of a subclass have been constructed.
CQBSDK::CQBSDK() : CQBSDKCommonCalls(new CQBSDKInternal(this, QBSDKVersion::First))
{
    m_pOwnEngine.reset(m_pInternal);
}

CQBSDK::~CQBSDK()
{
    // By now a subclass's destructor has finished, so its overrides can no longer be reached; the
    // engine is destroyed while the CQBSDK part of the object still exists.
    m_pOwnEngine.reset();
    m_pInternal = nullptr;
}

bool CQBSDK2Advanced::Query18(const wchar_t* text, bool flag)
{
    bool answer = false;
    return m_pInternal->QueryData(18, CVariableData{VariableValue::WideString(text), VariableValue::Bool(flag)},
                                  {&answer}) == QBSDKResult::Success;
}

bool CQBSDK2Advanced::Query18(const char* text, bool flag)
{
    bool answer = false;
    // The narrow text goes into the request as an AnsiString value without conversion, so the
    // request differs in type from that of the wide overload.
    return m_pInternal->QueryData(18, CVariableData{VariableValue::AnsiString(text), VariableValue::Bool(flag)},
                                  {&answer}) == QBSDKResult::Success;
}

void CQBSDK2BoardSettings::SetBlockA(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    // The five values are stored as one array in a single call under a single change flag. The
    // final false is what sets blocks A to C apart from block D, which keeps that parameter's
    // default and returns the result code.
    m_pInternal->SetBoardField(board, &Record::blockA, BoardSettingsChange::BlockA, std::array{a, b, c, d, e}, false);
}

void CQBSDK2BoardSettings::SetBlockB(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
{
    m_pInternal->SetBoardField(board, &Record::blockB, BoardSettingsChange::BlockB, std::array{a, b, c, d, e}, false);
}

void CQBSDK2BoardSettings::SetBlockC(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d)
{
    m_pInternal->SetBoardField(board, &Record::blockC, BoardSettingsChange::BlockC, std::array{a, b, c, d}, false);
}

int32_t CQBSDK2BoardSettings::SetBlockD(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d)
{
    return m_pInternal->SetBoardField(board, &Record::blockD, BoardSettingsChange::BlockD, std::array{a, b, c, d});
}

namespace
{
template <size_t N, class... Outputs>
void CopyBlock(const std::array<int32_t, N>& block, Outputs*... outputs)
{
    // A getter that passes too few or too many outputs for its block fails to compile instead of
    // leaving values out.
    static_assert(sizeof...(Outputs) == N);
    // One null output stops the whole copy, so a caller sees either all values of the block or
    // none.
    if ((!outputs || ...))
        return;
    // The comma fold runs from left to right, so the first output receives block[0], the second
    // block[1] and so on.
    size_t index = 0;
    ((*outputs = block[index++]), ...);
}
} // namespace

void CQBSDK2BoardSettings::GetBlockA(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e)
{
    CopyBlock(m_pInternal->GetBoardRecord(board).blockA, a, b, c, d, e);
}

void CQBSDK2BoardSettings::GetBlockB(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e)
{
    CopyBlock(m_pInternal->GetBoardRecord(board).blockB, a, b, c, d, e);
}

void CQBSDK2BoardSettings::GetBlockC(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d)
{
    CopyBlock(m_pInternal->GetBoardRecord(board).blockC, a, b, c, d);
}

int32_t CQBSDK2BoardSettings::GetBlockD(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d)
{
    // The connection is tested before the outputs, so a call with a null output reports
    // NotConnected while disconnected and Failed once connected.
    if (!m_pInternal->IsConnected())
        return QBSDKResult::NotConnected;
    if (!a || !b || !c || !d)
        return QBSDKResult::Failed;
    CopyBlock(m_pInternal->GetBoardRecord(board).blockD, a, b, c, d);
    return QBSDKResult::Success;
}

int32_t CQBSDK2BoardSettings::Send148(int32_t a, int32_t b, const wchar_t* text)
{
    // Tested here, ahead of the text, so that a missing connection takes precedence over a missing
    // text.
    if (!m_pInternal->IsConnected())
        return QBSDKResult::NotConnected;
    if (!text)
        return QBSDKResult::OutOfRange;
    return m_pInternal->Command<C2i1StringMessage>(148, a, b, text);
}

int32_t CQBSDK2BoardSettings::Send148(int32_t a, int32_t b, const char* text)
{
    // WithWide would turn a null text into Failed. Handling it first gives the same codes as the
    // wide overload; a text that is present but does not convert still gives Failed.
    if (!text)
        return m_pInternal->IsConnected() ? QBSDKResult::OutOfRange : QBSDKResult::NotConnected;
    return WithWide(text, [&](const wchar_t* wide) { return Send148(a, b, wide); });
}

int32_t CQBSDK2BoardSettings::Send159(const char* text)
{
    CIntfRef<MessageIntf> message;
    // The message is built from the narrow text directly and then sent with CommandMessage, so
    // this overload does not pass through WithWide. The reference keeps the message alive until
    // the send has returned.
    CreateStringMessage(message, 159, text);
    return m_pInternal->CommandMessage(message);
}

int32_t CQBSDK2BoardSettings::Send178(int32_t value, const char* text)
{
    CIntfRef<MessageIntf> message;
    Create1i1StringMessage(message, 178, value, text);
    return m_pInternal->CommandMessage(message);
}

int32_t CQBSDK2BoardSettings::Send211(int32_t a, const wchar_t* text, int32_t b, int32_t c, int32_t d, int32_t e,
                                      int32_t f)
{
    // The text is the second value of the message, between a and b, as in the parameter list.
    // Reordering the braces would change the message that is sent.
    return m_pInternal->CommandData(211, {VariableValue::Int(a), VariableValue::WideString(text), VariableValue::Int(b),
                                          VariableValue::Int(c), VariableValue::Int(d), VariableValue::Int(e),
                                          VariableValue::Int(f)});
}

int32_t CQBSDK2BoardSettings::Send211(int32_t a, const char* text, int32_t b, int32_t c, int32_t d, int32_t e,
                                      int32_t f)
{
    return WithWide(text, [&](const wchar_t* wide) { return Send211(a, wide, b, c, d, e, f); });
}

int32_t CQBSDK2BoardSettings::Send212(int32_t a, const wchar_t* first, int32_t b, const wchar_t* second)
{
    return m_pInternal->CommandData(212, {VariableValue::Int(a), VariableValue::WideString(first),
                                          VariableValue::Int(b), VariableValue::WideString(second)});
}

int32_t CQBSDK2BoardSettings::Send212(int32_t a, const char* first, int32_t b, const char* second)
{
    return WithWide(first, second, [&](const wchar_t* one, const wchar_t* two) { return Send212(a, one, b, two); });
}

int32_t CQBSDK2BoardSettings::Send253(int32_t a, const wchar_t* first, int32_t b, const wchar_t* second)
{
    return m_pInternal->CommandData(253, {VariableValue::Int(a), VariableValue::WideString(first),
                                          VariableValue::Int(b), VariableValue::WideString(second)});
}

int32_t CQBSDK2BoardSettings::Send253(int32_t a, const char* first, int32_t b, const char* second)
{
    return WithWide(first, second, [&](const wchar_t* one, const wchar_t* two) { return Send253(a, one, b, two); });
}

int32_t CQBSDK2BoardSettings::Send288(int32_t a, int32_t b, double c)
{
    return m_pInternal->CommandData(288, {VariableValue::Int(a), VariableValue::Int(b), VariableValue::Double(c)});
}

int32_t CQBSDK2BoardSettings::Send289(int32_t a, int32_t b, int32_t countA, int32_t countB, const float* points)
{
    // The leading integers travel as floats too, so a magnitude above 16777216 may be rounded. For
    // a grid of 2 by 3 the message holds 2 + 2 + 12 = 16 floats.
    const std::optional<std::vector<float>> values =
        GridFloats({static_cast<float>(a), static_cast<float>(b)}, countA, countB, points);
    // No values means a negative count, too many points or missing points. The connection still
    // decides first which code the caller gets.
    if (!values)
        return m_pInternal->IsConnected() ? QBSDKResult::OutOfRange : QBSDKResult::NotConnected;
    return m_pInternal->Command<CFloatArrayMessage>(289, values->data(), static_cast<int32_t>(values->size()));
}

int32_t CQBSDK2BoardSettings::Send290(int32_t value, int32_t countA, int32_t countB, const float* points)
{
    // Has one leading value where message 289 has two, so a grid of 2 by 3 makes 15 floats here.
    const std::optional<std::vector<float>> values = GridFloats({static_cast<float>(value)}, countA, countB, points);
    if (!values)
        return m_pInternal->IsConnected() ? QBSDKResult::OutOfRange : QBSDKResult::NotConnected;
    return m_pInternal->Command<CFloatArrayMessage>(290, values->data(), static_cast<int32_t>(values->size()));
}

int32_t CQBSDK2BoardSettings::Query119(int32_t value)
{
    return ValueOf(0, [&](int32_t* out) { return m_pInternal->QueryData(119, {VariableValue::Int(value)}, {out}); });
}

int32_t CQBSDK2BoardSettings::Query154(bool* first, bool* second)
{
    int32_t a = 0;
    int32_t b = 0;
    // The two answers arrive as integers and count as true only above 0. Answers of 1 and 0 give
    // true and false, while a failed query gives the opposite pair, false and true.
    const int32_t result = m_pInternal->QueryInts(154, {}, {&a, &b});
    const bool answered = result == QBSDKResult::Success;
    if (first)
        *first = answered && a > 0;
    if (second)
        *second = answered ? b > 0 : true;
    return result;
}

int32_t CQBSDK2BoardSettings::Query205(const wchar_t* text)
{
    return ValueOf(0, [&](int32_t* out) { return m_pInternal->QueryStringRequest(205, text, out); });
}

int32_t CQBSDK2BoardSettings::Query205(const char* text)
{
    return ValueOf(0, [&](int32_t* out) {
        // When the text is null or does not convert, the Failed code is dropped by ValueOf and the
        // output keeps its 0, so the caller sees 0.
        return WithWide(text, [&](const wchar_t* wide) { return m_pInternal->QueryStringRequest(205, wide, out); });
    });
}

int32_t CQBSDK2BoardSettings::Query213(int32_t value, const wchar_t* text, int32_t* a, int32_t* b, int32_t* c,
                                       int32_t* d, int32_t* e)
{
    // All five outputs are required, and the test comes before the engine is used, so a null one
    // gives Failed whatever the state of the connection.
    if (!a || !b || !c || !d || !e)
        return QBSDKResult::Failed;
    return m_pInternal->QueryData(213, {VariableValue::Int(value), VariableValue::WideString(text)}, {a, b, c, d, e});
}

int32_t CQBSDK2BoardSettings::Query213(int32_t value, const char* text, int32_t* a, int32_t* b, int32_t* c, int32_t* d,
                                       int32_t* e)
{
    return WithWide(text, [&](const wchar_t* wide) { return Query213(value, wide, a, b, c, d, e); });
}

int32_t CQBSDK2BoardSettings::Query215(int32_t a, const wchar_t* text, int32_t b, std::wstring& answer)
{
    return QueryNumberTextNumber(*m_pInternal, 215, a, text, b, answer);
}

int32_t CQBSDK2BoardSettings::Query215(int32_t a, const char* text, int32_t b, std::string& answer)
{
    return QueryNumberTextNumber(*m_pInternal, 215, a, text, b, answer);
}

int32_t CQBSDK2BoardSettings::Query254(int32_t a, const wchar_t* text, int32_t b, std::wstring& answer)
{
    return QueryNumberTextNumber(*m_pInternal, 254, a, text, b, answer);
}

int32_t CQBSDK2BoardSettings::Query254(int32_t a, const char* text, int32_t b, std::string& answer)
{
    return QueryNumberTextNumber(*m_pInternal, 254, a, text, b, answer);
}

int32_t CQBSDK2BoardSettings::Query286(int32_t a, int32_t b, double* answer)
{
    if (!answer)
        return QBSDKResult::Failed;
    return m_pInternal->QueryData(286, {VariableValue::Int(a), VariableValue::Int(b)}, {answer});
}

int32_t CQBSDK2Diag::Send60(int32_t a, int32_t b, int32_t c, int32_t d, const char* text)
{
    CIntfRef<MessageIntf> message;
    // Any non-zero d becomes true, so 1 and 2 send the same message.
    Create2i1bStringMessage(message, 60, a, b, c, d != 0, text);
    return m_pInternal->CommandMessage(message);
}

int32_t CQBSDK2Diag::Send187(const char* text)
{
    CIntfRef<MessageIntf> message;
    CreateStringMessage(message, 187, text);
    return m_pInternal->CommandMessage(message);
}

int32_t CQBSDK2Diag::Send249(const char* text)
{
    CIntfRef<MessageIntf> message;
    CreateStringMessage(message, 249, text);
    return m_pInternal->CommandMessage(message);
}

int32_t CQBSDK2Diag::Send281(int32_t a, int32_t b, double c)
{
    return m_pInternal->CommandData(281, {VariableValue::Int(a), VariableValue::Int(b), VariableValue::Double(c)});
}

int32_t CQBSDK2Diag::Query265(int32_t value, double* answer)
{
    if (!answer)
        return QBSDKResult::Failed;
    // An integer request answered with typed values.
    const CIntfRef<CVariableIntRequestMessage> request(new CVariableIntRequestMessage(265, 266, {value}));
    // Starts empty under the answer's id, 266, and is read only after the query has succeeded. The
    // pair is built by hand because the request holds integers while the answer holds typed
    // values.
    const CIntfRef<CVariableDataResponseMessage> response(new CVariableDataResponseMessage(266, 0, nullptr));
    if (const int32_t result = m_pInternal->Query(*request, *response); result != QBSDKResult::Success)
        return result;
    // An answer that arrives but cannot be read as one double is reported as Failed, not as
    // Success.
    return response->GetVariableData().GetValues({answer}) ? QBSDKResult::Success : QBSDKResult::Failed;
}
