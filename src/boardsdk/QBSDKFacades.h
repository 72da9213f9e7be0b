// The six classes through which applications reach the board SDK. Each forwards to one engine: CQBSDK and a CQBSDK2
// made with its own engine have a private one; every other facade uses the process-wide shared engine, or the engine
// of the CQBSDK2 that it is built over, which must then outlive it.
//
// Results are the codes of QBSDKResult unless a method says otherwise: a value (0 when the call failed), a success
// flag, or nothing. Boolean and byte arguments travel as their low 8 bits. Calls run on the caller's thread, and the
// handlers on the thread that drains the engine's queue (QBSDKInternal.h). A window that an engine posts
// "QBSDK_NEW_MESSAGE" to answers it by calling ProcessMessages and returning 0.
//
// Operations named after their message have no stated purpose: the service defines what they do.
#pragma once

#include "boardsdk/QBSDKInternal.h"

#include <climits>

// What a facade without a private engine shares: the engine it forwards to, and whether it took the shared one.
class CQBSDKFacadeBase
{
public:
    // A copy would carry usesSharedEngine along, and the two destructors would then release the
    // shared engine twice for one acquisition.
    CQBSDKFacadeBase(const CQBSDKFacadeBase&) = delete;
    CQBSDKFacadeBase& operator=(const CQBSDKFacadeBase&) = delete;

    // The pointer is lent. It must not be deleted, nor used after the object that holds the engine
    // is gone.
    CQBSDKInternal* GetInternal() const { return m_pInternal; }

protected:
    // With null, the shared engine, released again by the destructor.
    explicit CQBSDKFacadeBase(CQBSDKInternal* engine);
    // Protected and not virtual, so a facade cannot be deleted through this base; the derived
    // classes have public virtual destructors of their own.
    ~CQBSDKFacadeBase();

    // A value-form result: the output when the call succeeded, else what it held before.
    template <class T, class Call>
    static T ValueOf(T initial, Call call)
    {
        // The result code is dropped, so a caller cannot tell a failed call from an answer equal
        // to the start value: with a start of 0, both give 0. The method relies on the call
        // leaving the output untouched when it fails.
        call(&initial);
        return initial;
    }

    // Not owned in any of the derived facades; the destructor at most releases a shared engine and
    // then clears the pointer.
    CQBSDKInternal* m_pInternal;
    // True only when the constructor was given null. It stays false for a facade over a CQBSDK2
    // that itself uses the shared engine, since that object does the releasing.
    bool usesSharedEngine;
};

// The calls that CQBSDK2 and CQBSDK both offer.
class CQBSDKCommonCalls
{
public:
    // Passes -1 where CQBSDK2Advanced::ProcessMessages lets the caller choose the count.
    int32_t ProcessMessages() { return m_pInternal->ProcessMessages(-1); }
    // Each of these getters looks the tool record up again, so values read by separate calls may
    // belong to different states if the record changes in between.
    int32_t GetToolValue1(int32_t board) const { return m_pInternal->GetToolRecord(board).value1; }
    int32_t GetToolValue2(int32_t board) const { return m_pInternal->GetToolRecord(board).value2; }
    int32_t GetToolValue3(int32_t board) const { return m_pInternal->GetToolRecord(board).value3; }
    int32_t GetToolValue4(int32_t board) const { return m_pInternal->GetToolRecord(board).value4; }
    float GetToolFloat1(int32_t board) const { return m_pInternal->GetToolRecord(board).float1; }
    float GetToolFloat2(int32_t board) const { return m_pInternal->GetToolRecord(board).float2; }
    bool IsAnyBoardActive() { return m_pInternal->IsAnyBoardActive(); }
    int32_t GetActiveBoardCount() { return m_pInternal->GetActiveBoardCount(); }
    int32_t GetBoardCount() { return m_pInternal->GetBoardCount(); }
    bool GetBoardFlag(int32_t board) { return m_pInternal->GetBoardFlag(board); }
    // Calls a static function of the engine class, so the answer depends on the number alone and
    // not on this object's engine.
    int32_t NormalizeBoardId(int32_t board) const { return CQBSDKInternal::NormalizeBoardId(board); }
    bool GetVersion(int32_t* major, int32_t* minor, int32_t* build, int32_t* revision)
    {
        // The engine's code is reduced to a flag here; the reason for a failure is not passed on.
        return m_pInternal->GetVersion(major, minor, build, revision) == QBSDKResult::Success;
    }
    int32_t Query22()
    {
        int32_t value = 0;
        // Does by hand what ValueOf does in the other facades, because this class does not derive
        // from CQBSDKFacadeBase. The code is ignored and a failed query leaves the 0.
        m_pInternal->QueryInts(22, {}, {&value});
        return value;
    }
    int32_t Send24() { return m_pInternal->Command<CEmptyMessage>(24); }

protected:
    // Stores the pointer without taking ownership. CQBSDK2 and CQBSDK decide whether the engine is
    // private or shared, and each must dispose of it accordingly.
    explicit CQBSDKCommonCalls(CQBSDKInternal* engine) : m_pInternal(engine) {}
    // Copying is ruled out because a copy would hold the same engine pointer with no claim to the
    // engine of its own.
    CQBSDKCommonCalls(const CQBSDKCommonCalls&) = delete;
    CQBSDKCommonCalls& operator=(const CQBSDKCommonCalls&) = delete;
    // Does nothing to the engine: the derived destructors have already destroyed or released it
    // and cleared the pointer. Being protected, it prevents deletion through this base.
    ~CQBSDKCommonCalls() = default;

    CQBSDKInternal* m_pInternal;
};

// The facade that the others are built over. They borrow its engine through GetInternal, so they
// share its connection, its cached records and its handlers, and a call on one of them affects
// what the rest see.
class CQBSDK2 : public CQBSDKCommonCalls
{
public:
    // With `ownEngine`, a private engine of interface version 2; else the shared one.
    explicit CQBSDK2(bool ownEngine);
    virtual ~CQBSDK2();

    // The engine keeps one handler of this kind, so among several CQBSDK2 objects on the shared
    // engine, the last handler set replaces the earlier one.
    void SetEventHandler(CQBSDK2EventHandler* handler) { m_pInternal->SetEventHandler(handler); }
    int32_t RegisterWindow(const QBSDKWindowRef& window, bool flag)
    {
        // The engine works with plain window handles; the window reference is unwrapped here, as
        // in the other window calls of this class.
        return m_pInternal->RegisterWindow(window.Get(), flag);
    }
    int32_t RegisterIdentifier(int32_t id, bool flag) { return m_pInternal->RegisterIdentifier(id, flag); }
    int32_t UnregisterIdentifier(int32_t id, bool clearMessageWindow)
    {
        return m_pInternal->UnregisterIdentifier(id, clearMessageWindow);
    }
    int32_t RegisterWindowEx(const QBSDKWindowRef& window, bool flag, const QBSDKWindowRef& messageWindow)
    {
        // Both references are unwrapped in parameter order: first the window to register, then the
        // message window.
        return m_pInternal->RegisterWindowEx(window.Get(), flag, messageWindow.Get());
    }
    int32_t UnregisterWindow(const QBSDKWindowRef& window) { return m_pInternal->UnregisterWindow(window.Get()); }
    // The window of the contact being delivered; null outside a handler.
    HWND GetEventWindow() const { return m_pInternal->GetEventWindow(); }
    // SetMode27(true) passes 1, the same as SetMode27(1). The integer overload forwards its number
    // unchanged, so values other than 0 and 1 have to go through that one.
    int32_t SetMode27(bool on) { return m_pInternal->SetMode27(on ? 1 : 0); }
    int32_t SetMode27(int32_t value) { return m_pInternal->SetMode27(value); }
    const wchar_t* GetXmlTool(int32_t board) { return m_pInternal->GetXmlTool(board); }
    const char* GetXmlToolA(int32_t board) { return m_pInternal->GetXmlToolA(board); }
    int32_t SetWindowBoardValue(const QBSDKWindowRef& window, int32_t value, int32_t board)
    {
        return m_pInternal->SetWindowBoardValue(window.Get(), value, board);
    }
    int32_t Send304(int32_t value) { return m_pInternal->Command<CIntMessage>(304, value); }
    // For reading the board settings cache directly.
    CQBSDKInternal* GetInternal() const { return m_pInternal; }

private:
    // When set, it holds the same address as m_pInternal. All calls go through m_pInternal; this
    // member serves to own the engine and to tell the destructor which kind it has.
    std::unique_ptr<CQBSDKInternal> m_pOwnEngine; // null for the shared engine
};

class CQBSDK2Advanced : public CQBSDKFacadeBase
{
public:
    // The third integer that this class's two-argument Send297 adds. CQBSDK2BoardSettings::Send297
    // sends the same message with a third value chosen by the caller.
    static constexpr int32_t kSend297Default = INT_MAX;

    // A null base gives the facade its own hold on the shared engine, released when it is
    // destroyed. With a base, the facade only borrows and must be destroyed first.
    explicit CQBSDK2Advanced(CQBSDK2* base) : CQBSDKFacadeBase(base ? base->GetInternal() : nullptr) {}
    virtual ~CQBSDK2Advanced() = default;

    void SetAdvancedEventHandler(CQBSDK2AdvancedEventHandler* handler)
    {
        // Goes into the engine and not into this facade, so a handler stays set when the facade is
        // destroyed over a CQBSDK2 that lives on. It has to be removed separately.
        m_pInternal->SetAdvancedEventHandler(handler);
    }
    bool IsConnected() { return m_pInternal->IsConnected(); }
    // From the cache without a connection test: 4 for a board that the cache does not hold.
    int32_t GetBoardStatus(int32_t board) { return m_pInternal->GetBoardStatus(board); }
    int32_t Send130(int32_t value) { return m_pInternal->Command<CIntMessage>(130, value); }
    // The byte is widened to an integer of its own in the message, so it arrives as 0 to 255.
    int32_t Send161(int32_t value, uint8_t flag) { return m_pInternal->Command<C2IntMessage>(161, value, flag); }
    // The overloads without a board are the same call with board 0.
    int32_t SetXmlTool(const wchar_t* xml) { return m_pInternal->SetXmlTool(0, xml); }
    int32_t SetXmlTool(const char* xml) { return m_pInternal->SetXmlTool(0, xml); }
    int32_t SetXmlTool(int32_t board, const wchar_t* xml) { return m_pInternal->SetXmlTool(board, xml); }
    int32_t SetXmlTool(int32_t board, const char* xml) { return m_pInternal->SetXmlTool(board, xml); }
    int32_t SetXmlToolAllBoards(int32_t board, const wchar_t* xml)
    {
        return m_pInternal->SetXmlToolAllBoards(board, xml);
    }
    int32_t SetXmlToolAllBoards(int32_t board, const char* xml) { return m_pInternal->SetXmlToolAllBoards(board, xml); }
    bool Query18(const wchar_t* text, bool flag);
    bool Query18(const char* text, bool flag);
    int32_t Query145(int32_t board)
    {
        // Only the low 8 bits of the board number are sent: 257 asks about board 1, and -1 about
        // 255.
        return ValueOf(0, [&](int32_t* out) { return m_pInternal->QueryInts(145, {board & 0xFF}, {out}); });
    }
    int32_t EnableService92() { return m_pInternal->EnableService92(); }
    int32_t Query94()
    {
        // An answer of 0 and a failed query look the same to the caller.
        return ValueOf(0, [&](int32_t* out) { return m_pInternal->QueryInts(94, {}, {out}); });
    }
    int32_t Send96(int32_t value) { return m_pInternal->Command<CIntMessage>(96, value); }
    bool IsBoardKind139(int32_t board) { return m_pInternal->IsBoardKind(board, 139); }
    bool IsBoardKind142(int32_t board) { return m_pInternal->IsBoardKind(board, 142); }
    // Takes an int32_t like Send96 but uses CLongMessage instead of CIntMessage. The message class
    // is chosen for each id, so equal parameter types are no reason to swap one for the other.
    int32_t Send322(int32_t value) { return m_pInternal->Command<CLongMessage>(322, value); }
    int32_t Send323(int32_t value) { return m_pInternal->Command<CLongMessage>(323, value); }
    int32_t Send55(int32_t value) { return m_pInternal->Command<CLongMessage>(55, value); }
    int32_t Send56(int32_t value) { return m_pInternal->Command<CLongMessage>(56, value); }
    int32_t Query207(int32_t board, const char* text) { return m_pInternal->Query207(board, text); }
    int32_t Query207(int32_t board, const wchar_t* text) { return m_pInternal->Query207(board, text); }
    // The number of windows of the service's list, which stays the engine's until the next call.
    int32_t Query209(HWND** windows)
    {
        // The result code is lost here, and a failed query also counts as 0 windows. Read the list
        // only up to the returned count.
        return ValueOf(0, [&](int32_t* count) { return m_pInternal->Query209(windows, count); });
    }
    // Unlike Query209 this returns the result code and gives the count through a parameter, so an
    // empty list can be told from a failure.
    int32_t Query320(QBSDKWindowValue** pairs, int32_t* count) { return m_pInternal->Query320(pairs, count); }
    int32_t ProcessMessages(int32_t count) { return m_pInternal->ProcessMessages(count); }
    int32_t SetMode284(bool on) { return m_pInternal->SetMode284(on); }
    int32_t SetWindowBoardValue295(const QBSDKWindowRef& window, int32_t value, int32_t board)
    {
        return m_pInternal->SetWindowBoardValue295(window.Get(), value, board);
    }
    // Sends three integers although the caller gives two; the last is kSend297Default.
    int32_t Send297(int32_t a, int32_t b) { return m_pInternal->CommandInts(297, {a, b, kSend297Default}); }
    int32_t SetWindowFlag300(const QBSDKWindowRef& window, bool flag)
    {
        // The message holds integers only, so the window travels in the integer form that ToWire
        // gives and the flag as 1 or 0.
        return m_pInternal->CommandInts(300, {window.ToWire(), flag});
    }
    int32_t Send301(int32_t a, int32_t b) { return m_pInternal->CommandInts(301, {a, b}); }
    int32_t Synchronize() { return m_pInternal->Synchronize(); }
};

// Works in three ways. Accessors read and change the engine's cached record of a board; commands
// send one message and return its code; queries wait for an answer and return either a code with
// outputs or the value itself. In the value form, a failure gives the start value, so it cannot be
// told from a real answer that is equal to it.
class CQBSDK2BoardSettings : public CQBSDKFacadeBase
{
public:
    explicit CQBSDK2BoardSettings(CQBSDK2* base) : CQBSDKFacadeBase(base ? base->GetInternal() : nullptr) {}
    virtual ~CQBSDK2BoardSettings() = default;

    void SetBoardSettingsHandler(CQBSDK2BoardSettingsEventHandler* handler)
    {
        m_pInternal->SetBoardSettingsHandler(handler);
    }

    // The cached record of each board.
    bool IsBoardKind142(int32_t board) { return m_pInternal->IsBoardKind(board, 142); }
    bool IsBoardKind143(int32_t board) { return m_pInternal->IsBoardKind(board, 143); }
    uint8_t GetBoardKind(int32_t board) { return m_pInternal->GetBoardKind(board); }
    int32_t SetBoardStatus(int32_t board, int32_t status)
    {
        // The member pointer and the change flag travel as a pair and must name the same field.
        // When adding a setter, both have to be changed together.
        return Set(board, &Record::status, BoardSettingsChange::Status, status);
    }
    int32_t SetBoardFlag(int32_t board, bool flag)
    {
        return Set(board, &Record::boardFlag, BoardSettingsChange::BoardFlag, flag);
    }
    // The flag setters take a bool and return a result code, while the matching getters return the
    // field as a byte.
    int32_t SetFlagA(int32_t board, bool flag) { return Set(board, &Record::flagA, BoardSettingsChange::FlagA, flag); }
    int32_t SetFlagB(int32_t board, bool flag) { return Set(board, &Record::flagB, BoardSettingsChange::FlagB, flag); }
    int32_t SetFlagC(int32_t board, bool flag) { return Set(board, &Record::flagC, BoardSettingsChange::FlagC, flag); }
    int32_t SetFlagD(int32_t board, bool flag) { return Set(board, &Record::flagD, BoardSettingsChange::FlagD, flag); }
    int32_t SetFlagE(int32_t board, bool flag) { return Set(board, &Record::flagE, BoardSettingsChange::FlagE, flag); }
    int32_t SetFlagF(int32_t board, bool flag) { return Set(board, &Record::flagF, BoardSettingsChange::FlagF, flag); }
    // Gives 0 both for a cleared flag and for a read that failed. The same holds for the other
    // flag getters, which share Get.
    uint8_t GetFlagA(int32_t board) { return Get<uint8_t>(board, &Record::flagA); }
    uint8_t GetFlagB(int32_t board) { return Get<uint8_t>(board, &Record::flagB); }
    uint8_t GetFlagC(int32_t board) { return Get<uint8_t>(board, &Record::flagC); }
    uint8_t GetFlagD(int32_t board) { return Get<uint8_t>(board, &Record::flagD); }
    uint8_t GetFlagE(int32_t board) { return Get<uint8_t>(board, &Record::flagE); }
    uint8_t GetFlagF(int32_t board) { return Get<uint8_t>(board, &Record::flagF); }
    int32_t SetValueA(int32_t board, int32_t value)
    {
        return Set(board, &Record::valueA, BoardSettingsChange::ValueA, value);
    }
    int32_t SetValueB(int32_t board, int32_t value)
    {
        return Set(board, &Record::valueB, BoardSettingsChange::ValueB, value);
    }
    int32_t SetValueC(int32_t board, int32_t value)
    {
        return Set(board, &Record::valueC, BoardSettingsChange::ValueC, value);
    }
    int32_t SetValueD(int32_t board, int32_t value)
    {
        return Set(board, &Record::valueD, BoardSettingsChange::ValueD, value);
    }
    // The value getters drop the result code as well: 0 is either the stored value or a failed
    // read.
    int32_t GetValueA(int32_t board) { return Get<int32_t>(board, &Record::valueA); }
    int32_t GetValueB(int32_t board) { return Get<int32_t>(board, &Record::valueB); }
    int32_t GetValueC(int32_t board) { return Get<int32_t>(board, &Record::valueC); }
    int32_t GetValueD(int32_t board) { return Get<int32_t>(board, &Record::valueD); }
    // A grid of more than 80 entries is refused with OutOfRange.
    int32_t SetBoardPoints(int32_t board, int32_t countB, int32_t countA, const BoardPoint* points)
    {
        // The order here is countB, then countA. Send289 and Send290 take countA first, so the
        // counts cannot be copied from one call to the other as they stand.
        return m_pInternal->SetBoardPoints(board, countB, countA, points);
    }
    int32_t SetScreenRect(int32_t board, int32_t top, int32_t left, int32_t bottom, int32_t right)
    {
        // The edges run top, left, bottom, right, not left, top, right, bottom as in a Windows
        // RECT. All four are int32_t, so the compiler does not notice a mix-up.
        return m_pInternal->SetScreenRect(board, top, left, bottom, right);
    }
    int32_t GetScreenRect(int32_t board, int32_t* top, int32_t* left, int32_t* bottom, int32_t* right)
    {
        // Fills the outputs in the same order as SetScreenRect takes them: top, left, bottom,
        // right.
        return m_pInternal->GetScreenRect(board, top, left, bottom, right);
    }
    // Both text forms go to the engine as they are; for board names the facade does no conversion
    // of its own.
    int32_t SetBoardName(int32_t board, const char* name) { return m_pInternal->SetBoardName(board, name); }
    int32_t SetBoardName(int32_t board, const wchar_t* name) { return m_pInternal->SetBoardName(board, name); }
    int32_t GetBoardName(int32_t board, std::string& name) { return m_pInternal->GetBoardName(board, name); }
    int32_t GetBoardName(int32_t board, std::wstring& name) { return m_pInternal->GetBoardName(board, name); }
    // Blocks A to C change the cache even without a connection, and report nothing.
    void SetBlockA(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    void SetBlockB(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e);
    void SetBlockC(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d);
    // Unlike blocks A to C, this one reports its outcome through a result code.
    int32_t SetBlockD(int32_t board, int32_t a, int32_t b, int32_t c, int32_t d);
    // Each output may be null; they change only when all are given.
    void GetBlockA(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e);
    void GetBlockB(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e);
    void GetBlockC(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d);
    // Needs all four outputs: a null one gives Failed instead of being passed over silently.
    // Without a connection the result is NotConnected and the outputs are unchanged.
    int32_t GetBlockD(int32_t board, int32_t* a, int32_t* b, int32_t* c, int32_t* d);

    int32_t RegisterExclusiveWindow(const QBSDKWindowRef& window, bool flag)
    {
        return m_pInternal->RegisterExclusiveWindow(window.Get(), flag);
    }
    int32_t SetMode144(bool on) { return m_pInternal->SetMode144(on); }

    // Commands.
    int32_t Send99() { return m_pInternal->Command<CEmptyMessage>(99); }
    int32_t Send100(int32_t value) { return m_pInternal->Command<CIntMessage>(100, value); }
    int32_t Send101(int32_t value) { return m_pInternal->Command<CIntMessage>(101, value); }
    int32_t Send102(int32_t value) { return m_pInternal->Command<CIntMessage>(102, value); }
    // Two integers travel as a CommandInts list here but as a C2IntMessage in Send106. The form
    // belongs to the message id, so a new call must use the one that its id expects.
    int32_t Send103(int32_t a, int32_t b) { return m_pInternal->CommandInts(103, {a, b}); }
    int32_t Send106(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(106, a, b); }
    int32_t Send108(int32_t value) { return m_pInternal->Command<CIntMessage>(108, value); }
    int32_t Send109(int32_t value) { return m_pInternal->Command<CIntMessage>(109, value); }
    int32_t Send110(int32_t value, uint8_t flag) { return m_pInternal->Command<C2IntMessage>(110, value, flag); }
    int32_t Send111(int32_t value) { return m_pInternal->Command<CIntMessage>(111, value); }
    int32_t Send122(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(122, a, b); }
    // OutOfRange for no text, after the connection test.
    int32_t Send148(int32_t a, int32_t b, const wchar_t* text);
    int32_t Send148(int32_t a, int32_t b, const char* text);
    // The list is built with braces, which widen the byte to an integer but reject a narrowing
    // conversion at compile time.
    int32_t Send151(int32_t a, int32_t b, uint8_t c, int32_t d) { return m_pInternal->CommandInts(151, {a, b, c, d}); }
    // Wider arguments are cut at the call itself: 256 arrives as 0 and 257 as 1.
    int32_t Send158(uint8_t a, uint8_t b) { return m_pInternal->Command<C2IntMessage>(158, a, b); }
    // The wide text goes through the Command template, whereas the narrow overload builds its
    // message first and sends it with CommandMessage.
    int32_t Send159(const wchar_t* text) { return m_pInternal->Command<CStringMessage>(159, text); }
    int32_t Send159(const char* text);
    int32_t Send164(int32_t value) { return m_pInternal->Command<CIntMessage>(164, value); }
    int32_t Send165(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(165, a, b); }
    int32_t Send166(int32_t value) { return m_pInternal->Command<CIntMessage>(166, value); }
    int32_t Send170(int32_t value, uint8_t flag) { return m_pInternal->CommandInts(170, {value, flag}); }
    int32_t Send171(int32_t value, uint8_t flag) { return m_pInternal->CommandInts(171, {value, flag}); }
    int32_t Send174(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(174, a, b); }
    int32_t Send175(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(175, a, b); }
    int32_t Send178(int32_t value, const wchar_t* text)
    {
        return m_pInternal->Command<C1i1StringMessage>(178, value, text);
    }
    int32_t Send178(int32_t value, const char* text);
    int32_t Send186(uint8_t value) { return m_pInternal->Command<CIntMessage>(186, value); }
    int32_t Send211(int32_t a, const wchar_t* text, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
    int32_t Send211(int32_t a, const char* text, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
    // Send212 and Send253 have the same shape and differ in the message id. In their narrow
    // overloads both texts must be present and convertible, otherwise nothing is sent and the
    // result is Failed.
    int32_t Send212(int32_t a, const wchar_t* first, int32_t b, const wchar_t* second);
    int32_t Send212(int32_t a, const char* first, int32_t b, const char* second);
    int32_t Send219(int32_t value, uint8_t flag) { return m_pInternal->Command<C2IntMessage>(219, value, flag); }
    int32_t Send220(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(220, a, b); }
    int32_t Send221(const OrientationRecord& record) { return m_pInternal->Command<COrientDataMessage>(221, record); }
    int32_t Send223(int32_t value, uint8_t flag) { return m_pInternal->Command<C2IntMessage>(223, value, flag); }
    int32_t Send227(int32_t value) { return m_pInternal->Command<CIntMessage>(227, value); }
    int32_t Send228(int32_t value, const EdgePointsRecord& record)
    {
        // This message class takes the address of its record where COrientDataMessage in Send221
        // takes the record itself. The parameter is a reference, so the address is that of a real
        // record.
        return m_pInternal->Command<CEdgeOrientPtsMessage>(228, value, &record);
    }
    int32_t Send229(int32_t a, int32_t b, int32_t c) { return m_pInternal->Command<C3IntMessage>(229, a, b, c); }
    int32_t Send253(int32_t a, const wchar_t* first, int32_t b, const wchar_t* second);
    int32_t Send253(int32_t a, const char* first, int32_t b, const char* second);
    int32_t Send278(int32_t value) { return m_pInternal->Command<CIntMessage>(278, value); }
    int32_t Send280(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(280, a, b); }
    int32_t Send288(int32_t a, int32_t b, double c);
    // Grids of more than 80 points are refused with OutOfRange. `points` holds x and y of each.
    int32_t Send289(int32_t a, int32_t b, int32_t countA, int32_t countB, const float* points);
    // Has one leading value before the counts where Send289 has two. An empty grid may come with
    // null points; a negative count is refused in the same way as too many points.
    int32_t Send290(int32_t value, int32_t countA, int32_t countB, const float* points);
    int32_t Send292(int32_t a, int32_t b, int32_t c, int32_t d, int32_t e)
    {
        return m_pInternal->CommandInts(292, {a, b, c, d, e});
    }
    // Sends the same message as CQBSDK2Advanced::Send297, but the third integer is the caller's.
    int32_t Send297(int32_t a, int32_t b, int32_t c) { return m_pInternal->CommandInts(297, {a, b, c}); }
    // A single integer sent as a list of one, not as a CIntMessage like Send278. The same goes for
    // 306 to 308.
    int32_t Send305(int32_t value) { return m_pInternal->CommandInts(305, {value}); }
    int32_t Send306(int32_t value) { return m_pInternal->CommandInts(306, {value}); }
    int32_t Send307(int32_t value) { return m_pInternal->CommandInts(307, {value}); }
    int32_t Send308(int32_t value) { return m_pInternal->CommandInts(308, {value}); }

    // Queries.
    int32_t Query119(int32_t value);
    // The text comes back through the reference and the return value is the result code, so an
    // empty text can be told from a failed query.
    int32_t Query149(int32_t a, int32_t b, std::wstring& text) { return m_pInternal->QueryString(149, {a, b}, text); }
    int32_t Query149(int32_t a, int32_t b, std::string& text) { return m_pInternal->QueryString(149, {a, b}, text); }
    // Returns the answer itself through Value, so 0 may also mean that the query failed.
    int32_t Query152(int32_t a, int32_t b, uint8_t c) { return Value(152, {a, b, c}); }
    // Without an answer: false and true, and NoAnswer. A null output is skipped.
    int32_t Query154(bool* first, bool* second);
    int32_t Query156(std::wstring& text) { return m_pInternal->QueryString(156, {}, text); }
    int32_t Query156(std::string& text) { return m_pInternal->QueryString(156, {}, text); }
    // Every non-zero answer, including a negative one, becomes 1; a failed query gives 0.
    uint8_t Query168(int32_t value) { return Value(168, {value}) != 0; }
    uint8_t Query172(int32_t value) { return Value(172, {value}) != 0; }
    int32_t Query176(int32_t value) { return Value(176, {value}); }
    int32_t Query179(int32_t value, std::wstring& text) { return m_pInternal->QueryString(179, {value}, text); }
    int32_t Query179(int32_t value, std::string& text) { return m_pInternal->QueryString(179, {value}, text); }
    int32_t Query181(int32_t value) { return Value(181, {value}); }
    // Tests for greater than 0, not for non-zero as its neighbours do: an answer of -1 gives 0
    // here but would give 1 in Query168.
    uint8_t Query184() { return Value(184, {}) > 0; }
    int32_t Query191(int32_t* a, int32_t* b) { return m_pInternal->QueryInts(191, {}, {a, b}); }
    uint8_t Query193(int32_t value) { return Value(193, {value}) != 0; }
    // Keeps the low 16 bits of the answer: 65541 becomes 5 and -1 becomes 65535. A failed query
    // gives 0.
    uint16_t Query195(int32_t value) { return static_cast<uint16_t>(Value(195, {value})); }
    uint8_t Query197(int32_t value) { return Value(197, {value}) != 0; }
    uint16_t Query199(int32_t value) { return static_cast<uint16_t>(Value(199, {value})); }
    uint16_t Query201(int32_t value) { return static_cast<uint16_t>(Value(201, {value})); }
    int32_t Query203(int32_t value, std::wstring& text) { return m_pInternal->QueryString(203, {value}, text); }
    int32_t Query203(int32_t value, std::string& text) { return m_pInternal->QueryString(203, {value}, text); }
    // Returns the answer, not a result code. In the narrow overload, a text that is null or does
    // not convert gives 0 as well.
    int32_t Query205(const wchar_t* text);
    int32_t Query205(const char* text);
    int32_t Query213(int32_t value, const wchar_t* text, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e);
    int32_t Query213(int32_t value, const char* text, int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e);
    // The answer string is replaced only by a successful, non-empty text. Clear it before the call
    // if an earlier content must not be mistaken for the new answer.
    int32_t Query215(int32_t a, const wchar_t* text, int32_t b, std::wstring& answer);
    int32_t Query215(int32_t a, const char* text, int32_t b, std::string& answer);
    // The answer's start value is 1; no connection test.
    uint8_t Query217(int32_t value) { return Value(217, {value}, 1) != 0; }
    uint8_t Query224(int32_t value) { return Value(224, {value}) != 0; }
    int32_t Query230(int32_t a, int32_t b) { return Value(230, {a, b}); }
    int32_t Query254(int32_t a, const wchar_t* text, int32_t b, std::wstring& answer);
    int32_t Query254(int32_t a, const char* text, int32_t b, std::string& answer);
    // Returns the code and gives the value through the pointer, so unlike the queries built on
    // Value it distinguishes an answer of 0 from a failure.
    int32_t Query262(int32_t* value) { return m_pInternal->QueryInts(262, {}, {value}); }
    int32_t Query267(int32_t value, std::wstring& text) { return m_pInternal->QueryString(267, {value}, text); }
    int32_t Query267(int32_t value, std::string& text) { return m_pInternal->QueryString(267, {value}, text); }
    int32_t Query270(int32_t value, std::wstring& text) { return m_pInternal->QueryString(270, {value}, text); }
    int32_t Query270(int32_t value, std::string& text) { return m_pInternal->QueryString(270, {value}, text); }
    int32_t Query274(int32_t value, int32_t* answer) { return m_pInternal->QueryInts(274, {value}, {answer}); }
    int32_t Query276(int32_t a, int32_t b, int32_t* c, int32_t* d, int32_t* e, int32_t* f)
    {
        // Two integers go out and four come back; the outputs are listed in the order of the
        // answer.
        return m_pInternal->QueryInts(276, {a, b}, {c, d, e, f});
    }
    int32_t Query286(int32_t a, int32_t b, double* answer);
    int32_t Query293(int32_t value, int32_t* a, int32_t* b, int32_t* c, int32_t* d)
    {
        return m_pInternal->QueryInts(293, {value}, {a, b, c, d});
    }

private:
    using Record = BoardSettingsRecord;

    template <class Field, class Value>
    int32_t Set(int32_t board, Field Record::*field, uint32_t change, Value value)
    {
        // Field and Value are deduced separately, so a bool or a number can be handed over for a
        // field that is stored as another type.
        return m_pInternal->SetBoardField(board, field, change, value);
    }
    template <class Output, class Field>
    Output Get(int32_t board, Field Record::*field)
    {
        // Output cannot be deduced and must be named by the caller, as in Get<uint8_t>. The start
        // value Output{} is zero, and that is what a failed read returns.
        return ValueOf(Output{}, [&](Output* out) { return m_pInternal->GetBoardField(board, field, out); });
    }
    // The one integer of the answer to a request of integers.
    int32_t Value(int32_t id, std::vector<int32_t> request, int32_t initial = 0)
    {
        // The request is moved into the query, which is sound because ValueOf runs its call
        // exactly once; a second run would send an emptied list. The third parameter replaces the
        // start value: Query217 passes 1, so a failed query counts as true there.
        return ValueOf(initial, [&](int32_t* out) { return m_pInternal->QueryInts(id, std::move(request), {out}); });
    }
};

// Built like the other facades over a borrowed or shared engine. Its calls are mostly single
// messages that return a result code; the few queries return either a code or the value, and
// SetBoardKind changes the cached board record.
class CQBSDK2Diag : public CQBSDKFacadeBase
{
public:
    explicit CQBSDK2Diag(CQBSDK2* base) : CQBSDKFacadeBase(base ? base->GetInternal() : nullptr) {}
    virtual ~CQBSDK2Diag() = default;

    void SetDiagHandler(CQBSDK2DiagEventHandler* handler) { m_pInternal->SetDiagHandler(handler); }
    int32_t Send124(int32_t value) { return m_pInternal->Command<CLongMessage>(124, value); }
    int32_t Send127(int32_t value) { return m_pInternal->Command<CLongMessage>(127, value); }
    int32_t Send64(int32_t value) { return m_pInternal->Command<CLongMessage>(64, value); }
    int32_t Send65(int32_t value) { return m_pInternal->Command<CLongMessage>(65, value); }
    int32_t Send105(int32_t value) { return m_pInternal->Command<CLongMessage>(105, value); }
    // The fourth integer travels as the flag.
    int32_t Send60(int32_t a, int32_t b, int32_t c, int32_t d, const wchar_t* text)
    {
        // The integer d is reduced to whether it is non-zero, exactly as in the narrow overload,
        // so both build the same flag.
        return m_pInternal->Command<C2i1bStringMessage>(60, a, b, c, d != 0, text);
    }
    int32_t Send60(int32_t a, int32_t b, int32_t c, int32_t d, const char* text);
    int32_t Send68(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(68, a, b); }
    int32_t Send70(int32_t value) { return m_pInternal->Command<CLongMessage>(70, value); }
    int32_t Send71(int32_t value) { return m_pInternal->Command<CIntMessage>(71, value); }
    int32_t Send125(int32_t value) { return m_pInternal->Command<CIntMessage>(125, value); }
    int32_t Send80(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(80, a, b); }
    int32_t Send82(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(82, a, b); }
    int32_t Send86(int32_t value) { return m_pInternal->Command<CIntMessage>(86, value); }
    int32_t Send121(int32_t value) { return m_pInternal->Command<CIntMessage>(121, value); }
    int32_t Send84(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(84, a, b); }
    int32_t Send88(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(88, a, b); }
    int32_t Send90(int32_t value) { return m_pInternal->Command<CIntMessage>(90, value); }
    int32_t Send78(int32_t value, uint8_t a, uint8_t b, uint8_t c, uint8_t d)
    {
        // Each byte becomes an integer of its own and is not packed with the others, so the
        // message holds five integers.
        return m_pInternal->CommandInts(78, {value, a, b, c, d});
    }
    int32_t Send97(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(97, a, b); }
    int32_t Send128(int32_t value, uint8_t a, uint8_t b, uint8_t c, uint8_t d, int32_t mark)
    {
        // The same layout as message 78 with the mark appended as a sixth integer.
        return m_pInternal->CommandInts(128, {value, a, b, c, d, mark});
    }
    int32_t SendByteStream(int32_t target, const uint8_t* bytes, int32_t length, bool finish)
    {
        return m_pInternal->SendByteStream(target, bytes, length, finish);
    }
    int32_t Send132(int32_t value) { return m_pInternal->Command<CLongMessage>(132, value); }
    int32_t Send133(int32_t value) { return m_pInternal->Command<CLongMessage>(133, value); }
    int32_t Send134(int32_t value) { return m_pInternal->Command<CLongMessage>(134, value); }
    // Dropped when not connected.
    void Send131(int32_t value)
    {
        // The temporary reference owns the new message until the end of the statement, so the
        // message outlives the send and is then let go. There is no result code, so the caller
        // does not learn whether it was sent.
        m_pInternal->SendUnchecked(CIntfRef<MessageIntf>(new CLongMessage(131, value)).Get());
    }
    int32_t Send138(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(138, a, b); }
    int32_t Send139(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(139, a, b); }
    int32_t Send187(const wchar_t* text) { return m_pInternal->Command<CStringMessage>(187, text); }
    int32_t Send187(const char* text);
    int32_t Query232(std::wstring& text) { return m_pInternal->QueryString(232, {}, text); }
    int32_t Query232(std::string& text) { return m_pInternal->QueryString(232, {}, text); }
    int32_t Send241() { return m_pInternal->Command<CEmptyMessage>(241); }
    // The answer counts from 1, but a call that cannot be made answers 0 like every other value.
    int32_t Query235()
    {
        // Needed because ValueOf starts from 1 below: without this test, a call made while
        // disconnected could return 1.
        if (!m_pInternal->IsConnected())
            return 0;
        // While connected, a query that fails still returns the start value 1, the same as a real
        // answer of 1.
        return ValueOf(1, [&](int32_t* out) { return m_pInternal->QueryInts(235, {}, {out}); });
    }
    int32_t Send234(int32_t value) { return m_pInternal->Command<CIntMessage>(234, value); }
    int32_t Send237(int32_t a, int32_t b) { return m_pInternal->Command<C2IntMessage>(237, a, b); }
    int32_t Send238(int32_t a, int32_t b, int32_t c) { return m_pInternal->Command<C3IntMessage>(238, a, b, c); }
    int32_t Query239(int32_t a, int32_t b)
    {
        // Both integers form the request, and the single integer of the answer is returned; 0 also
        // stands for a failed query.
        return ValueOf(0, [&](int32_t* out) { return m_pInternal->QueryInts(239, {a, b}, {out}); });
    }
    int32_t Send246(int32_t value) { return m_pInternal->Command<CIntMessage>(246, value); }
    int32_t Query247()
    {
        return ValueOf(0, [&](int32_t* out) { return m_pInternal->QueryInts(247, {}, {out}); });
    }
    // As with Send187, the wide text goes through Command and the narrow overload in the source
    // file builds its message separately.
    int32_t Send249(const wchar_t* text) { return m_pInternal->Command<CStringMessage>(249, text); }
    int32_t Send249(const char* text);
    int32_t Query250(std::wstring& text) { return m_pInternal->QueryString(250, {}, text); }
    int32_t Query250(std::string& text) { return m_pInternal->QueryString(250, {}, text); }
    int32_t Send252(int32_t value) { return m_pInternal->Command<CIntMessage>(252, value); }
    int32_t Send264(int32_t a, int32_t b) { return m_pInternal->CommandInts(264, {a, b}); }
    int32_t Send281(int32_t a, int32_t b, double c);
    int32_t Send315(int32_t a, int32_t b) { return m_pInternal->CommandInts(315, {a, b}); }
    int32_t Send316(int32_t a, int32_t b, int32_t c) { return m_pInternal->CommandInts(316, {a, b, c}); }
    int32_t Send299(int32_t a, int32_t b) { return m_pInternal->CommandInts(299, {a, b}); }
    int32_t Send273(int32_t a, int32_t b, int32_t c) { return m_pInternal->CommandInts(273, {a, b, c}); }
    // Returns a code, with the double given through the pointer. A null pointer gives Failed
    // before anything is sent.
    int32_t Query265(int32_t value, double* answer);
    int32_t Send291(int32_t a, int32_t b, uint8_t c) { return m_pInternal->CommandInts(291, {a, b, c}); }
    int32_t SetBoardKind(int32_t board, uint8_t kind)
    {
        // Uses the same path as the setters of CQBSDK2BoardSettings, with the matching pair of
        // field and change flag. The record type is spelled out because the short name Record is
        // private to that class.
        return m_pInternal->SetBoardField(board, &BoardSettingsRecord::kindCode, BoardSettingsChange::KindCode, kind);
    }
};

class CQBSDK2Test : public CQBSDKFacadeBase
{
public:
    explicit CQBSDK2Test(CQBSDK2* base) : CQBSDKFacadeBase(base ? base->GetInternal() : nullptr) {}
    virtual ~CQBSDK2Test() = default;

    void SetTestHandler(CQBSDK2TestEventHandler* handler) { m_pInternal->SetTestHandler(handler); }
    int32_t Send143(int32_t a, int32_t b, int32_t c) { return m_pInternal->Command<C3IntMessage>(143, a, b, c); }
    int32_t Send162(int32_t a, int32_t b, const uint8_t* data, int32_t length)
    {
        // The length must describe the buffer at data, since the two are passed on together
        // unchanged.
        return m_pInternal->Command<C2IBufMessage>(162, a, b, data, length);
    }
};

// The first interface of the SDK: the object receives its own events, through the virtual methods that a subclass
// overrides.
class CQBSDK : public CQBSDKCommonCalls
{
public:
    // Creates a private engine each time, so two CQBSDK objects share neither a connection nor
    // cached records, and no CQBSDK uses the process-wide engine.
    CQBSDK();
    virtual ~CQBSDK();

    // Takes the window handle itself, where CQBSDK2 takes a QBSDKWindowRef and unwraps it before
    // the same engine call.
    int32_t RegisterWindow(HWND window, bool flag) { return m_pInternal->RegisterWindow(window, flag); }
    int32_t RegisterWindowEx(HWND window, bool flag, HWND messageWindow)
    {
        return m_pInternal->RegisterWindowEx(window, flag, messageWindow);
    }
    int32_t SetWindowBoardValue(HWND window, int32_t value, int32_t board)
    {
        return m_pInternal->SetWindowBoardValue(window, value, board);
    }

    // The handlers from here on have empty bodies, so a subclass overrides just those it needs.
    // The set is smaller than that of CQBSDK2EventHandler: there is no fourth point kind and no
    // XML tool change.
    virtual void OnPointKind1(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnPointKind2(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnPointKind3(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind1(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind2(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind3(int32_t, int32_t, int32_t, int32_t) {}
    // One text event calls both overloads, the wide one first, so a subclass that handles both
    // sees the text twice. Overriding just one hides the other by name in the subclass, though the
    // engine's call through the base still reaches it.
    virtual void OnServiceText(const wchar_t*) {}
    virtual void OnServiceText(const char*) {}
    virtual void OnToolChangeKind0(int32_t /*board*/) {}
    virtual void OnToolChangeKind1(int32_t /*board*/) {}
    virtual void OnToolChangeKind2(int32_t /*board*/) {}
    virtual void OnToolChangeKind3(int32_t /*board*/) {}
    virtual void OnToolChangeKind4(int32_t /*board*/) {}
    virtual void OnToolChangeKind5(int32_t /*board*/) {}
    // The service never raises it.
    virtual void OnUnusedEvent(int32_t) {}
    virtual void OnBoardCode1(int32_t) {}
    virtual void OnBoardCode2(int32_t) {}
    virtual void OnBoardCode3(int32_t) {}
    virtual void OnBoardCode4(int32_t) {}
    virtual void OnBoardSettingsChanged() {}

private:
    // Filled by the constructor with the same address as m_pInternal and, unlike in CQBSDK2, not
    // left empty to mark a shared engine. The destructor resets it explicitly before clearing the
    // plain pointer.
    std::unique_ptr<CQBSDKInternal> m_pOwnEngine;
};
