// What the board SDK reports, through interfaces that the application implements. The engine holds at most one
// handler of each kind and never owns it; an application removes its handler (sets it to null, or destroys the
// facade) before destroying it. Every operation runs on the thread that drains the engine's queue: the thread of the
// engine's message window, or, for an engine without one, the bus's incoming-queue thread, where a blocking query
// cannot be answered. Every operation has an empty body, so a handler overrides only what it needs.
//
// Texts, buffers and lists are valid only during the call. Each text event comes first with the wide text and then
// with the narrow text of the current locale, except where the operations are listed the other way round.
#pragma once

#include "boardsdk/ContactValues.h"
#include "boardsdk/Records.h"

#include <cstdint>

class CQBSDK2EventHandler
{
public:
    virtual ~CQBSDK2EventHandler() = default;
    // Points on a registered window, in its client coordinates.
    virtual void OnPointKind1(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnPointKind2(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnPointKind3(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnPointKind4(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind1(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind2(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind3(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnUnmappedPointKind4(int32_t, int32_t, int32_t, int32_t) {}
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
    virtual void OnXMLToolChange(int32_t /*board*/, const wchar_t* /*xml*/) {}
    virtual void OnXMLToolChange(int32_t /*board*/, const char* /*xml*/) {}
    virtual void OnBoardCode1(int32_t) {}
    virtual void OnBoardCode2(int32_t) {}
    virtual void OnBoardCode3(int32_t) {}
    virtual void OnBoardCode4(int32_t) {}
    // The service pushed new board settings, or the engine loaded them.
    virtual void OnBoardSettingsChanged() {}
};

class CQBSDK2AdvancedEventHandler
{
public:
    virtual ~CQBSDK2AdvancedEventHandler() = default;
    virtual void OnEvent57(int32_t, uint8_t, uint8_t, uint8_t) {}
    // `lists` points to `count` contiguous lists, null when there are none.
    virtual void OnCameraTargetLists(int32_t, int32_t /*count*/, const CQBSDKCameraTargetList* /*lists*/) {}
    virtual void OnEvent58(int32_t, int32_t, int32_t) {}
    virtual void OnEvent59(double, double, double, double, double) {}
    virtual void OnEvent298(int32_t, float, float, float, float) {}
    virtual void OnAdvancedPointKind1(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnAdvancedPointKind2(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnAdvancedPointKind3(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnAdvancedPointKind4(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnBoardCode5(int32_t) {}
    virtual void OnBoardCode6(int32_t) {}
    virtual void OnBoardCode7(int32_t) {}
    virtual void OnBoardCode8(int32_t) {}
    // Every board code, after the operation of its own.
    virtual void OnBoardCode(int32_t /*code*/, int32_t /*value*/) {}
    virtual void OnEvent129(int32_t, bool) {}
    virtual void OnEvent160(int32_t) {}
    // `data` may be null.
    virtual void OnEvent162(int32_t, int32_t, const uint8_t* /*data*/, int32_t /*size*/) {}
    // In the client coordinates of each contact's window.
    virtual void OnMultiPointContacts(CQBSDKContactList*) {}
    virtual void OnWindowPointKind0(int32_t, QBSDKWindowRef&, int32_t, int32_t, int32_t, float, float) {}
    virtual void OnWindowPointKind1(int32_t, QBSDKWindowRef&, int32_t, int32_t, int32_t, float, float) {}
    virtual void OnWindowPointKind2(int32_t, QBSDKWindowRef&, int32_t, int32_t, int32_t, float, float) {}
    virtual void OnWindowPointExKind0(int32_t, QBSDKWindowRef&, int32_t, int32_t, int32_t, float, float, int32_t,
                                      int32_t, int32_t, int32_t)
    {
    }
    virtual void OnWindowPointExKind1(int32_t, QBSDKWindowRef&, int32_t, int32_t, int32_t, float, float, int32_t,
                                      int32_t, int32_t, int32_t)
    {
    }
    virtual void OnWindowPointExKind2(int32_t, QBSDKWindowRef&, int32_t, int32_t, int32_t, float, float, int32_t,
                                      int32_t, int32_t, int32_t)
    {
    }
    virtual void OnEvent302(int32_t, int32_t, int32_t) {}
    virtual void OnEvent324(int32_t, int32_t) {}
};

class CQBSDK2BoardSettingsEventHandler
{
public:
    virtual ~CQBSDK2BoardSettingsEventHandler() = default;
    virtual void OnEvent104(int32_t) {}
    virtual void OnEvent314(int32_t, int32_t) {}
    virtual void OnEvent317(int32_t, int32_t) {}
    virtual void OnEvent107(int32_t) {}
    virtual void OnEvent112(int32_t, bool) {}
    virtual void OnEvent309(int32_t) {}
    virtual void OnEvent310(int32_t) {}
    virtual void OnEvent311(int32_t) {}
    virtual void OnEvent312(int32_t, int32_t, int32_t) {}
    virtual void OnEvent313(int32_t, int32_t, int32_t, float, float) {}
    virtual void OnEvent117(uint8_t, uint8_t /*low byte*/) {}
    virtual void OnEvent117Ex(uint8_t, uint8_t /*low byte*/, uint8_t /*high byte*/) {}
    virtual void OnEvent79() {}
    virtual void OnEvent163(int32_t, int32_t) {}
    virtual void OnEvent167(int32_t, int32_t) {}
    virtual void OnEvent183(int32_t, int32_t) {}
    virtual void OnEvent226(int32_t, int32_t) {}
    // Only for boards of the two kinds that have it, before OnEvent256.
    virtual void OnEvent256ForKind(int32_t /*board*/, bool) {}
    virtual void OnEvent256(int32_t /*board*/, bool) {}
    virtual void OnEvent261(int32_t, bool) {}
    virtual void OnEvent269(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnEvent279(int32_t, int32_t, int32_t) {}
};

class CQBSDK2DiagEventHandler
{
public:
    virtual ~CQBSDK2DiagEventHandler() = default;
    virtual void OnEvent61(int32_t) {}
    virtual void OnEvent62(int32_t) {}
    virtual void OnEvent63(bool) {}
    virtual void OnEvent123(bool) {}
    // The narrow text comes first here.
    virtual void OnEvent113(const char*) {}
    virtual void OnEvent113(const wchar_t*) {}
    virtual void OnEvent67(int32_t) {}
    virtual void OnEvent69(const uint8_t*, int32_t /*size*/, uint8_t, uint8_t) {}
    virtual void OnEvent66(int32_t, int32_t, int32_t) {}
    virtual void OnEvent72(int32_t, int32_t, int32_t) {}
    virtual void OnEvent73(int32_t, int32_t, int32_t) {}
    virtual void OnEvent74(int32_t, int32_t, int32_t) {}
    virtual void OnEvent75(int32_t, int32_t, int32_t) {}
    virtual void OnEvent76(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnEvent77(int32_t, int32_t, int32_t) {}
    // The size is of the buffer, in bytes.
    virtual void OnEvent81(int32_t, int32_t, const wchar_t*, int32_t /*size*/) {}
    virtual void OnEvent81(int32_t, int32_t, const char*, int32_t /*size*/) {}
    virtual void OnEvent83(int32_t, int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnEvent87(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnEvent85(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnEvent303(int32_t, int32_t, int32_t, const wchar_t*) {}
    virtual void OnEvent303(int32_t, int32_t, int32_t, const char*) {}
    virtual void OnEvent126(const uint8_t*, int32_t /*size*/) {}
    virtual void OnEvent89(int32_t, int32_t, int32_t, int32_t) {}
    virtual void OnEvent91(int32_t, int32_t, int32_t) {}
    virtual void OnEvent131(int32_t) {}
    virtual void OnEvent132(int32_t) {}
    virtual void OnEvent135(int32_t) {}
    virtual void OnEvent136(int32_t) {}
    virtual void OnEvent137(int32_t) {}
    virtual void OnEvent243(int32_t) {}
    virtual void OnEvent272(int32_t, int32_t, int32_t) {}
    virtual void OnEvent138(int32_t, int32_t) {}
    virtual void OnEvent140(int32_t) {}
    virtual void OnEvent141(int32_t) {}
    virtual void OnEvent142(int32_t) {}
    virtual void OnEvent147Counted(int32_t, const char*, int32_t /*bytes*/) {}
    virtual void OnEvent147(int32_t, int32_t, const char*) {}
    virtual void OnEvent147(int32_t, int32_t, const wchar_t*) {}
    virtual void OnEvent264(int32_t, int32_t, double) {}
    virtual void OnEvent315(int32_t, int32_t, int32_t) {}
};

class CQBSDK2TestEventHandler
{
public:
    virtual ~CQBSDK2TestEventHandler() = default;
    virtual void OnEvent143(int32_t, int32_t) {}
};
