// What the service sends, decoded and raised on the application's handlers. Most messages only carry values to one
// event; they are rows of the table in BuildDispatchTable. The others change the engine's state or choose their event
// by a kind, and have a handler of their own.
//
// Handlers raise the version-1 object's events first, then those of the main, advanced, board-settings, diagnostics
// and test handlers. A frame that does not parse raises nothing.
#include "boardsdk/QBSDKInternal.h"

#include "boardsdk/QBSDKFacades.h"
#include "boardsdk/RecordMessages.h"
#include "boardsdk/StringUtil.h"

#include <array>
#include <cstring>
#include <tuple>

namespace
{
// A frame read as the given message class, or nothing when it does not parse.
template <class Message, class... Arguments>
CIntfRef<Message> Parse(MessageBufferIntf* frame, int32_t id, Arguments&&... arguments)
{
    CIntfRef<Message> message(new Message(id, std::forward<Arguments>(arguments)...));
    return message->Deserialize(frame) ? message : CIntfRef<Message>();
}

// Layouts read a frame into the values of an event.
struct Nothing
{
    static std::optional<std::tuple<>> Read(int32_t id, MessageBufferIntf* frame)
    {
        return Parse<CEmptyMessage>(frame, id) ? std::optional(std::tuple<>()) : std::nullopt;
    }
};

struct OneInt
{
    static std::optional<std::tuple<int32_t>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<CIntMessage> message = Parse<CIntMessage>(frame, id);
        return message ? std::optional(std::tuple(message->GetValue())) : std::nullopt;
    }
};

struct OneFlag
{
    static std::optional<std::tuple<bool>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<CBooleanMessage> message = Parse<CBooleanMessage>(frame, id);
        return message ? std::optional(std::tuple(message->GetValue())) : std::nullopt;
    }
};

struct TwoInts
{
    static std::optional<std::tuple<int32_t, int32_t>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<C2IntMessage> message = Parse<C2IntMessage>(frame, id);
        if (!message)
            return std::nullopt;
        std::tuple<int32_t, int32_t> values;
        message->GetValues(&std::get<0>(values), &std::get<1>(values));
        return values;
    }
};

// The second integer as a flag.
struct IntAndFlag
{
    static std::optional<std::tuple<int32_t, bool>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const auto values = TwoInts::Read(id, frame);
        return values ? std::optional(std::tuple(std::get<0>(*values), std::get<1>(*values) != 0)) : std::nullopt;
    }
};

struct ThreeInts
{
    static std::optional<std::tuple<int32_t, int32_t, int32_t>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<C3IntMessage> message = Parse<C3IntMessage>(frame, id);
        if (!message)
            return std::nullopt;
        std::tuple<int32_t, int32_t, int32_t> values;
        message->GetValues(&std::get<0>(values), &std::get<1>(values), &std::get<2>(values));
        return values;
    }
};

struct FiveDoubles
{
    static std::optional<std::tuple<double, double, double, double, double>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<C5DMessage> message = Parse<C5DMessage>(frame, id);
        if (!message)
            return std::nullopt;
        std::tuple<double, double, double, double, double> values;
        std::apply([&](auto&... value) { message->GetValues(&value...); }, values);
        return values;
    }
};

// A variable-integer message of exactly N integers.
template <size_t N>
struct Ints
{
    static std::optional<std::array<int32_t, N>> ReadArray(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<CVariableIntMessage> message = Parse<CVariableIntMessage>(frame, id, std::vector<int32_t>(N));
        if (!message)
            return std::nullopt;
        std::array<int32_t, N> values{};
        const bool complete = std::apply(
            [&](auto&... value) { return message->GetValues(std::initializer_list<int32_t*>{&value...}); }, values);
        return complete ? std::optional(values) : std::nullopt;
    }
    static auto Read(int32_t id, MessageBufferIntf* frame)
    {
        const auto values = ReadArray(id, frame);
        return values ? std::optional(std::tuple_cat(*values)) : std::nullopt;
    }
};

// A list of typed values. Values that the list does not hold in this form stay 0.
template <class... Values>
struct Data
{
    static std::optional<std::tuple<Values...>> Read(int32_t id, MessageBufferIntf* frame)
    {
        const CIntfRef<CVariableDataAsyncMessage> message = Parse<CVariableDataAsyncMessage>(frame, id, nullptr);
        if (!message)
            return std::nullopt;
        std::tuple<Values...> values{};
        std::tuple<Values...> read{};
        if (std::apply([&](auto&... value) { return message->GetVariableData().GetValues({VariableOut(&value)...}); },
                       read))
            values = read;
        return values;
    }
};

template <class Method>
struct MemberOf;
template <class Class, class... Arguments>
struct MemberOf<void (Class::*)(Arguments...)>
{
    using Type = Class;
};

// The bytes of a buffer message, copied, with its two small values.
struct CopiedBytes
{
    Bytes bytes;
    int32_t size = 0;
    uint8_t first = 0;
    uint8_t second = 0;
};

std::optional<CopiedBytes> CopyBytes(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CBuf2UCMessage> message = Parse<CBuf2UCMessage>(frame, id);
    if (!message)
        return std::nullopt;
    CopiedBytes copied;
    message->GetData(nullptr, &copied.size, nullptr, nullptr);
    // Room for one byte at least, or an empty buffer would not hand over the two values.
    copied.bytes.resize(std::max(copied.size, 1));
    int32_t room = static_cast<int32_t>(copied.bytes.size());
    message->GetData(copied.bytes.data(), &room, &copied.first, &copied.second);
    return copied;
}

std::wstring WideOrEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

const char* NarrowOrEmpty(const char* text)
{
    return text ? text : "";
}

// The events of a kind: the first for kind `first`, the next for the next kind, and so on.
template <class Sink, class Method, size_t N, class... Arguments>
void RaiseKind(Sink* sink, const std::array<Method, N>& events, int32_t first, int32_t kind, Arguments... arguments)
{
    if (sink && kind >= first && kind < first + static_cast<int32_t>(N))
        (sink->*events[kind - first])(arguments...);
}

using V1 = CQBSDK;
using Main = CQBSDK2EventHandler;
using Advanced = CQBSDK2AdvancedEventHandler;
using Settings = CQBSDK2BoardSettingsEventHandler;
using Diag = CQBSDK2DiagEventHandler;
using Test = CQBSDK2TestEventHandler;

constexpr std::array kV1Points{&V1::OnPointKind1, &V1::OnPointKind2, &V1::OnPointKind3};
constexpr std::array kPoints{&Main::OnPointKind1, &Main::OnPointKind2, &Main::OnPointKind3, &Main::OnPointKind4};
constexpr std::array kV1Unmapped{&V1::OnUnmappedPointKind1, &V1::OnUnmappedPointKind2, &V1::OnUnmappedPointKind3};
constexpr std::array kUnmapped{&Main::OnUnmappedPointKind1, &Main::OnUnmappedPointKind2, &Main::OnUnmappedPointKind3,
                               &Main::OnUnmappedPointKind4};
constexpr std::array kV1Tools{&V1::OnToolChangeKind0, &V1::OnToolChangeKind1, &V1::OnToolChangeKind2,
                              &V1::OnToolChangeKind3, &V1::OnToolChangeKind4, &V1::OnToolChangeKind5};
constexpr std::array kTools{&Main::OnToolChangeKind0, &Main::OnToolChangeKind1, &Main::OnToolChangeKind2,
                            &Main::OnToolChangeKind3, &Main::OnToolChangeKind4, &Main::OnToolChangeKind5};
constexpr std::array kV1Codes{&V1::OnBoardCode1, &V1::OnBoardCode2, &V1::OnBoardCode3, &V1::OnBoardCode4};
constexpr std::array kCodes{&Main::OnBoardCode1, &Main::OnBoardCode2, &Main::OnBoardCode3, &Main::OnBoardCode4};
constexpr std::array kAdvancedCodes{&Advanced::OnBoardCode5, &Advanced::OnBoardCode6, &Advanced::OnBoardCode7,
                                    &Advanced::OnBoardCode8};
constexpr std::array kAdvancedPoints{&Advanced::OnAdvancedPointKind1, &Advanced::OnAdvancedPointKind2,
                                     &Advanced::OnAdvancedPointKind3, &Advanced::OnAdvancedPointKind4};
constexpr std::array kWindowPoints{&Advanced::OnWindowPointKind0, &Advanced::OnWindowPointKind1,
                                   &Advanced::OnWindowPointKind2};
constexpr std::array kWindowPointsEx{&Advanced::OnWindowPointExKind0, &Advanced::OnWindowPointExKind1,
                                     &Advanced::OnWindowPointExKind2};

constexpr int32_t kFirstPointKind = 1;
constexpr int32_t kFirstToolKind = 0;
constexpr int32_t kFirstBoardCode = 1;
constexpr int32_t kFirstAdvancedCode = 5;
constexpr int32_t kFirstWindowPointKind = 0;
// The boards whose kind has the extra settings event.
constexpr uint8_t kKindsWithEvent256[] = {0x40, 0x46};
// The rooms of the texts that some events carry, terminator included.
constexpr size_t kEvent81TextRoom = 30;
constexpr size_t kEvent147TextRoom = 64;
} // namespace

template <class Sink>
Sink* CQBSDKInternal::SinkOf() const
{
    if constexpr (std::is_same_v<Sink, CQBSDK>)
        return m_pQBSDK;
    else if constexpr (std::is_same_v<Sink, Main>)
        return m_pEventHandler;
    else if constexpr (std::is_same_v<Sink, Advanced>)
        return m_pAdvancedEventHandler;
    else if constexpr (std::is_same_v<Sink, Settings>)
        return m_pBoardSettingsHandler;
    else if constexpr (std::is_same_v<Sink, Diag>)
        return m_pDiagHandler;
    else
        return m_pTestHandler;
}

template <auto Event, class Layout>
void CQBSDKInternal::Forward(int32_t id, MessageBufferIntf* frame)
{
    using Sink = typename MemberOf<decltype(Event)>::Type;
    const auto values = Layout::Read(id, frame);
    Sink* sink = SinkOf<Sink>();
    if (values && sink)
        std::apply([&](auto... value) { (sink->*Event)(value...); }, *values);
}

void CQBSDKInternal::BuildDispatchTable()
{
    struct Route
    {
        int32_t id;
        Handler handler;
    };
    using E = CQBSDKInternal;
    // clang-format off
    static constexpr Route kRoutes[] = {
        {QBSDKMessage::PointOnMessageWindow, &E::OnPointOnMessageWindow},
        {QBSDKMessage::ToolChange, &E::OnToolChange},
        {QBSDKMessage::BoardCode, &E::OnBoardCode},
        {QBSDKMessage::UnmappedPoint, &E::OnUnmappedPoint},
        {QBSDKMessage::BoardSettings, &E::OnBoardSettings},
        {QBSDKMessage::ServiceText, &E::OnServiceText},
        {QBSDKMessage::XmlTool, &E::OnXmlTool},
        {57, &E::OnEvent57},
        {58, &E::Forward<&Advanced::OnEvent58, ThreeInts>},
        {59, &E::Forward<&Advanced::OnEvent59, FiveDoubles>},
        {61, &E::Forward<&Diag::OnEvent61, OneInt>},
        {62, &E::Forward<&Diag::OnEvent62, OneInt>},
        {63, &E::Forward<&Diag::OnEvent63, OneFlag>},
        {66, &E::Forward<&Diag::OnEvent66, ThreeInts>},
        {67, &E::Forward<&Diag::OnEvent67, OneInt>},
        {69, &E::OnEvent69},
        {72, &E::Forward<&Diag::OnEvent72, ThreeInts>},
        {73, &E::Forward<&Diag::OnEvent73, ThreeInts>},
        {74, &E::Forward<&Diag::OnEvent74, ThreeInts>},
        {75, &E::Forward<&Diag::OnEvent75, ThreeInts>},
        {76, &E::Forward<&Diag::OnEvent76, Ints<4>>},
        {77, &E::Forward<&Diag::OnEvent77, ThreeInts>},
        {79, &E::Forward<&Settings::OnEvent79, Nothing>},
        {81, &E::OnEvent81},
        {83, &E::Forward<&Diag::OnEvent83, Ints<5>>},
        {85, &E::Forward<&Diag::OnEvent85, Ints<4>>},
        {87, &E::Forward<&Diag::OnEvent87, Ints<4>>},
        {89, &E::Forward<&Diag::OnEvent89, Ints<4>>},
        {91, &E::Forward<&Diag::OnEvent91, ThreeInts>},
        {93, &E::OnAdvancedPoint},
        {104, &E::Forward<&Settings::OnEvent104, OneInt>},
        {107, &E::Forward<&Settings::OnEvent107, OneInt>},
        {112, &E::Forward<&Settings::OnEvent112, IntAndFlag>},
        {113, &E::OnEvent113},
        {117, &E::OnEvent117},
        {QBSDKMessage::PointOnWindow, &E::OnPointOnWindow},
        {123, &E::Forward<&Diag::OnEvent123, OneFlag>},
        {126, &E::OnEvent126},
        {129, &E::Forward<&Advanced::OnEvent129, IntAndFlag>},
        {131, &E::Forward<&Diag::OnEvent131, OneInt>},
        {132, &E::Forward<&Diag::OnEvent132, OneInt>},
        {135, &E::Forward<&Diag::OnEvent135, OneInt>},
        {136, &E::Forward<&Diag::OnEvent136, OneInt>},
        {137, &E::Forward<&Diag::OnEvent137, OneInt>},
        {138, &E::Forward<&Diag::OnEvent138, TwoInts>},
        {140, &E::Forward<&Diag::OnEvent140, OneInt>},
        {141, &E::Forward<&Diag::OnEvent141, OneInt>},
        {142, &E::Forward<&Diag::OnEvent142, OneInt>},
        {143, &E::Forward<&Test::OnEvent143, TwoInts>},
        {147, &E::OnEvent147},
        {160, &E::Forward<&Advanced::OnEvent160, OneInt>},
        {162, &E::OnEvent162},
        {163, &E::Forward<&Settings::OnEvent163, TwoInts>},
        {167, &E::Forward<&Settings::OnEvent167, TwoInts>},
        {183, &E::Forward<&Settings::OnEvent183, Ints<2>>},
        {QBSDKMessage::Connected, &E::OnConnectedMessage},
        {226, &E::Forward<&Settings::OnEvent226, TwoInts>},
        {243, &E::Forward<&Diag::OnEvent243, OneInt>},
        {256, &E::OnEvent256},
        {261, &E::OnEvent261},
        {264, &E::Forward<&Diag::OnEvent264, Data<int32_t, int32_t, double>>},
        {269, &E::Forward<&Settings::OnEvent269, Ints<4>>},
        {272, &E::Forward<&Diag::OnEvent272, Ints<3>>},
        {279, &E::Forward<&Settings::OnEvent279, Ints<3>>},
        {285, &E::OnMultiPointContacts},
        {296, &E::OnWindowPoint},
        {298, &E::Forward<&Advanced::OnEvent298, Data<int32_t, float, float, float, float>>},
        {302, &E::Forward<&Advanced::OnEvent302, Ints<3>>},
        {303, &E::OnEvent303},
        {309, &E::Forward<&Settings::OnEvent309, Ints<1>>},
        {310, &E::Forward<&Settings::OnEvent310, Ints<1>>},
        {311, &E::Forward<&Settings::OnEvent311, Ints<1>>},
        {312, &E::Forward<&Settings::OnEvent312, Ints<3>>},
        {313, &E::Forward<&Settings::OnEvent313, Data<int32_t, int32_t, int32_t, float, float>>},
        {314, &E::Forward<&Settings::OnEvent314, TwoInts>},
        {315, &E::Forward<&Diag::OnEvent315, Data<int32_t, int32_t, int32_t>>},
        {317, &E::Forward<&Settings::OnEvent317, TwoInts>},
        {318, &E::OnCameraTargetLists},
        {324, &E::Forward<&Advanced::OnEvent324, TwoInts>},
        {325, &E::OnWindowPointEx},
    };
    // clang-format on
    m_DispatchTable.assign(QBSDKMessage::Count, nullptr);
    for (const Route& route : kRoutes)
        m_DispatchTable[route.id] = route.handler;
}

void CQBSDKInternal::OnPointOnMessageWindow(int32_t id, MessageBufferIntf* frame)
{
    auto values = Ints<5>::ReadArray(id, frame);
    if (!values)
        return;
    auto [x, y, value3, value4, kind] = *values;
    QBSDKWindowRef(m_hMessageWnd).ScreenToClient(x, y);
    RaiseKind(SinkOf<V1>(), kV1Points, kFirstPointKind, kind, x, y, value3, value4);
    // Contacts of the fourth kind come only with their window (message 118).
    if (kind < kFirstPointKind + static_cast<int32_t>(kV1Points.size()))
        RaiseKind(SinkOf<Main>(), kPoints, kFirstPointKind, kind, x, y, value3, value4);
}

void CQBSDKInternal::OnPointOnWindow(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<C5i1uiMessage> message = Parse<C5i1uiMessage>(frame, id);
    if (!message)
        return;
    int32_t x = 0, y = 0, value3 = 0, value4 = 0, kind = 0;
    uint32_t window = 0;
    message->GetValues(&x, &y, &value3, &value4, &kind, &window);
    m_hEventWnd = QBSDKWindowRef::FromWire(static_cast<int32_t>(window));
    m_hEventWnd.ScreenToClient(x, y);
    RaiseKind(SinkOf<V1>(), kV1Points, kFirstPointKind, kind, x, y, value3, value4);
    RaiseKind(SinkOf<Main>(), kPoints, kFirstPointKind, kind, x, y, value3, value4);
    m_hEventWnd.Clear();
}

void CQBSDKInternal::OnUnmappedPoint(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Ints<5>::ReadArray(id, frame);
    if (!values)
        return;
    const auto [value1, value2, value3, value4, kind] = *values;
    RaiseKind(SinkOf<V1>(), kV1Unmapped, kFirstPointKind, kind, value1, value2, value3, value4);
    RaiseKind(SinkOf<Main>(), kUnmapped, kFirstPointKind, kind, value1, value2, value3, value4);
}

void CQBSDKInternal::OnAdvancedPoint(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Ints<5>::ReadArray(id, frame);
    if (!values)
        return;
    const auto [value1, value2, value3, value4, kind] = *values;
    RaiseKind(SinkOf<Advanced>(), kAdvancedPoints, kFirstPointKind, kind, value1, value2, value3, value4);
}

void CQBSDKInternal::OnToolChange(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CToolMessage> message = Parse<CToolMessage>(frame, id);
    if (!message)
        return;
    int32_t board = 0, kind = 0, field7 = 0;
    uint32_t field3 = 0, field5 = 0;
    float field4 = 0, field6 = 0;
    message->GetValues(&board, &kind, &field3, &field4, &field5, &field6, &field7);
    const QBSDKToolRecord tool{board,  kind,  field7, static_cast<int32_t>(field3), static_cast<int32_t>(field5),
                               field4, field6};
    bool found = false;
    for (QBSDKToolRecord& record : m_ToolStates)
    {
        if (record.board == board)
        {
            record = tool;
            found = true;
        }
    }
    if (!found)
        m_ToolStates.push_back(tool);
    RaiseKind(SinkOf<V1>(), kV1Tools, kFirstToolKind, kind, board);
    RaiseKind(SinkOf<Main>(), kTools, kFirstToolKind, kind, board);
}

void CQBSDKInternal::OnBoardCode(int32_t id, MessageBufferIntf* frame)
{
    const auto values = TwoInts::Read(id, frame);
    if (!values)
        return;
    const auto [value, code] = *values;
    RaiseKind(SinkOf<V1>(), kV1Codes, kFirstBoardCode, code, value);
    RaiseKind(SinkOf<Main>(), kCodes, kFirstBoardCode, code, value);
    RaiseKind(SinkOf<Advanced>(), kAdvancedCodes, kFirstAdvancedCode, code, value);
    if (Advanced* advanced = SinkOf<Advanced>())
        advanced->OnBoardCode(code, value);
}

void CQBSDKInternal::OnBoardSettings(int32_t id, MessageBufferIntf* frame)
{
    // A list that does not parse is not a list of the boards: the next reader loads them.
    const CIntfRef<CBoardSettingsMessage> message = Parse<CBoardSettingsMessage>(frame, id);
    if (!message)
        return;
    m_bBoardInfoLoaded = true;
    {
        const CCriticalSectionProtectScope hold(m_csBoardCache);
        message->GetBoardSettings(m_BoardCache);
    }
    RaiseBoardSettingsChanged();
}

void CQBSDKInternal::OnServiceText(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CStringMessage> message = Parse<CStringMessage>(frame, id);
    if (!message)
        return;
    const std::wstring wide = WideOrEmpty(message->GetString());
    const char* narrow = NarrowOrEmpty(message->GetStringA());
    if (CQBSDK* events = SinkOf<V1>())
        events->OnServiceText(wide.c_str());
    if (Main* handler = SinkOf<Main>())
        handler->OnServiceText(wide.c_str());
    if (CQBSDK* events = SinkOf<V1>())
        events->OnServiceText(narrow);
    if (Main* handler = SinkOf<Main>())
        handler->OnServiceText(narrow);
}

void CQBSDKInternal::OnXmlTool(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<C1i1StringMessage> message = Parse<C1i1StringMessage>(frame, id);
    if (!message)
        return;
    const int32_t board = message->GetValue();
    SetStoredXmlTool(board, message->GetString());
    if (Main* handler = SinkOf<Main>())
    {
        handler->OnXMLToolChange(board, WideOrEmpty(message->GetString()).c_str());
        handler->OnXMLToolChange(board, NarrowOrEmpty(message->GetStringA()));
    }
}

void CQBSDKInternal::OnEvent57(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Ints<4>::ReadArray(id, frame);
    if (Advanced* advanced = SinkOf<Advanced>(); values && advanced)
        advanced->OnEvent57((*values)[0], static_cast<uint8_t>((*values)[1]), static_cast<uint8_t>((*values)[2]),
                            static_cast<uint8_t>((*values)[3]));
}

void CQBSDKInternal::OnEvent69(int32_t id, MessageBufferIntf* frame)
{
    const std::optional<CopiedBytes> copied = CopyBytes(id, frame);
    if (Diag* diag = SinkOf<Diag>(); copied && diag)
        diag->OnEvent69(copied->bytes.data(), copied->size, copied->first, copied->second);
}

void CQBSDKInternal::OnEvent126(int32_t id, MessageBufferIntf* frame)
{
    const std::optional<CopiedBytes> copied = CopyBytes(id, frame);
    if (Diag* diag = SinkOf<Diag>(); copied && diag)
        diag->OnEvent126(copied->bytes.data(), copied->size);
}

void CQBSDKInternal::OnEvent81(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<C2i1bStringMessage> message = Parse<C2i1bStringMessage>(frame, id);
    Diag* diag = SinkOf<Diag>();
    if (!message || !diag)
        return;
    int32_t a = 0, b = 0, c = 0;
    bool flag = false;
    wchar_t wide[kEvent81TextRoom] = {};
    message->GetValues(&a, &b, &c, &flag, wide, std::size(wide));
    diag->OnEvent81(b, a, wide, static_cast<int32_t>(sizeof wide));
    char narrow[kEvent81TextRoom] = {};
    message->GetValuesA(&a, &b, &c, &flag, narrow, std::size(narrow));
    diag->OnEvent81(b, a, narrow, static_cast<int32_t>(sizeof narrow));
}

void CQBSDKInternal::OnEvent113(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CStringMessage> message = Parse<CStringMessage>(frame, id);
    if (Diag* diag = SinkOf<Diag>(); message && diag)
    {
        diag->OnEvent113(WideOrEmpty(message->GetString()).c_str());
        diag->OnEvent113(NarrowOrEmpty(message->GetStringA()));
    }
}

void CQBSDKInternal::OnEvent117(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<C1i1bMessage> message = Parse<C1i1bMessage>(frame, id);
    Settings* settings = SinkOf<Settings>();
    if (!message || !settings)
        return;
    int32_t value = 0;
    bool flag = false;
    message->GetValues(&value, &flag);
    const auto low = static_cast<uint8_t>(value & 0xFF);
    settings->OnEvent117(flag, low);
    settings->OnEvent117Ex(flag, low, static_cast<uint8_t>(value >> 8 & 0xFF));
}

void CQBSDKInternal::OnEvent147(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<C2i1bStringMessage> message = Parse<C2i1bStringMessage>(frame, id);
    Diag* diag = SinkOf<Diag>();
    if (!message || !diag)
        return;
    int32_t a = 0, b = 0, c = 0;
    bool flag = false;
    wchar_t wide[kEvent147TextRoom] = {};
    message->GetValues(&a, &b, &c, &flag, wide, std::size(wide));
    const std::string narrow = CStringUtil::WideToAnsi(wide).value_or(std::string());
    diag->OnEvent147Counted(a, narrow.c_str(), static_cast<int32_t>(narrow.size()));
    diag->OnEvent147(b, a, narrow.c_str());
    diag->OnEvent147(b, a, wide);
}

void CQBSDKInternal::OnEvent162(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<C2IBufMessage> message = Parse<C2IBufMessage>(frame, id);
    if (!message)
        return;
    int32_t a = 0, b = 0, size = 0;
    message->GetData(&a, &b, nullptr, &size);
    Bytes bytes(static_cast<size_t>(size));
    message->GetData(nullptr, nullptr, bytes.data(), &size);
    if (Advanced* advanced = SinkOf<Advanced>())
        advanced->OnEvent162(a, b, size ? bytes.data() : nullptr, size);
}

void CQBSDKInternal::OnEvent256(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Ints<2>::ReadArray(id, frame);
    Settings* settings = SinkOf<Settings>();
    if (!values || !settings)
        return;
    const auto [board, value] = *values;
    const uint8_t kind = GetBoardRecord(board).kindCode;
    if (std::ranges::find(kKindsWithEvent256, kind) != std::end(kKindsWithEvent256))
        settings->OnEvent256ForKind(board, value != 0);
    settings->OnEvent256(board, value != 0);
}

void CQBSDKInternal::OnEvent261(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Ints<2>::ReadArray(id, frame);
    if (Settings* settings = SinkOf<Settings>(); values && settings)
        settings->OnEvent261((*values)[0], (*values)[1] != 0);
}

void CQBSDKInternal::OnMultiPointContacts(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CMulitPointContactMessage> message = Parse<CMulitPointContactMessage>(frame, id);
    Advanced* advanced = SinkOf<Advanced>();
    if (!message || !advanced)
        return;
    CQBSDKContactList contacts;
    message->GetContacts(contacts);
    contacts.ConvertToClient();
    advanced->OnMultiPointContacts(&contacts);
}

void CQBSDKInternal::OnWindowPoint(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Data<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float, float>::Read(id, frame);
    if (!values)
        return;
    const auto [kind, a, window, b, c, d, e, f] = *values;
    QBSDKWindowRef reference = QBSDKWindowRef::FromWire(window);
    RaiseKind(SinkOf<Advanced>(), kWindowPoints, kFirstWindowPointKind, kind, a, std::ref(reference), b, c, d, e, f);
}

void CQBSDKInternal::OnWindowPointEx(int32_t id, MessageBufferIntf* frame)
{
    const auto values = Data<int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, float, float, int32_t, int32_t,
                             int32_t, int32_t>::Read(id, frame);
    if (!values)
        return;
    const auto [kind, a, window, b, c, d, e, f, g, h, i, j] = *values;
    QBSDKWindowRef reference = QBSDKWindowRef::FromWire(window);
    RaiseKind(SinkOf<Advanced>(), kWindowPointsEx, kFirstWindowPointKind, kind, a, std::ref(reference), b, c, d, e, f,
              g, h, i, j);
}

void CQBSDKInternal::OnEvent303(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CVariableDataAsyncMessage> message = Parse<CVariableDataAsyncMessage>(frame, id, nullptr);
    Diag* diag = SinkOf<Diag>();
    if (!message || !diag)
        return;
    int32_t a = 0, b = 0, c = 0;
    std::wstring wide;
    if (message->GetVariableData().GetValues({&a, &b, &c, &wide}))
        diag->OnEvent303(a, b, c, wide.c_str());
    std::string narrow;
    if (message->GetVariableData().GetValues({&a, &b, &c, &narrow}))
        diag->OnEvent303(a, b, c, narrow.c_str());
}

void CQBSDKInternal::OnCameraTargetLists(int32_t id, MessageBufferIntf* frame)
{
    const CIntfRef<CCameraTargetListsMessage> message = Parse<CCameraTargetListsMessage>(frame, id);
    Advanced* advanced = SinkOf<Advanced>();
    if (!message || !advanced)
        return;
    std::vector<CQBSDKCameraTargetList> lists;
    message->GetTargetLists(lists);
    advanced->OnCameraTargetLists(message->GetValue(), static_cast<int32_t>(lists.size()),
                                  lists.empty() ? nullptr : lists.data());
}
