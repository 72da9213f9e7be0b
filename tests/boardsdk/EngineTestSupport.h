// Fixtures of the board SDK engine's suites: a service identifier of the test's own in the registry, handlers that
// write down every event they receive, and a window that drains an engine as the client's windows do.
#pragma once

#include "boardsdk/BoardServiceKeys.h"
#include "boardsdk/BusTestSupport.h"
#include "boardsdk/QBSDKFacades.h"
#include "boardsdk/ServiceIdentifier.h"
#include "framework/Wnd.h"
#include "registrations/RegisteredMessages.h"
#include "settings/Registry.h"

#include <gmock/gmock.h>

#include <mutex>
#include <sstream>

// Each test speaks with a service of its own identifier, and starts without the service's registry values.
class BoardEngine : public testing::Test
{
protected:
    void SetUp() override
    {
        ClearServiceValues();
        RegWriteString(HKEY_LOCAL_MACHINE, kBoardDriversKey, kServiceIdentifierValue,
                       FormatServiceIdentifier(identifier));
    }
    void TearDown() override { ClearServiceValues(); }

    static void ClearServiceValues()
    {
        for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER})
        {
            RegDeleteKeyTree(root, kBoardDriversKey);
            RegDeleteKeyTree(root, kBoardSoftwareKey);
        }
    }

    const ServiceIdentifier identifier = UniqueIdentifier();
};

// Writes down each event as its name and values, and on which thread it came.
class CEventLog
{
public:
    template <class... Values>
    void Note(const char* name, const Values&... values)
    {
        std::ostringstream line;
        line << name;
        ((line << ' ' << values), ...);
        const std::lock_guard lock(m_mutex);
        m_lines.push_back(line.str());
        m_threads.push_back(GetCurrentThreadId());
    }
    std::vector<std::string> Lines()
    {
        const std::lock_guard lock(m_mutex);
        return m_lines;
    }
    std::vector<DWORD> Threads()
    {
        const std::lock_guard lock(m_mutex);
        return m_threads;
    }
    void Clear()
    {
        const std::lock_guard lock(m_mutex);
        m_lines.clear();
        m_threads.clear();
    }

private:
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::vector<DWORD> m_threads;
};

// A selection of the events of each kind of handler, enough to tell which operation a message raised.
class CRecordingHandlers : public CQBSDK2EventHandler,
                           public CQBSDK2AdvancedEventHandler,
                           public CQBSDK2BoardSettingsEventHandler,
                           public CQBSDK2DiagEventHandler
{
public:
    explicit CRecordingHandlers(CEventLog& log) : m_log(log) {}

    void OnPointKind2(int32_t x, int32_t y, int32_t a, int32_t b) override { m_log.Note("main.Point2", x, y, a, b); }
    void OnPointKind4(int32_t x, int32_t y, int32_t a, int32_t b) override { m_log.Note("main.Point4", x, y, a, b); }
    void OnUnmappedPointKind4(int32_t a, int32_t b, int32_t c, int32_t d) override
    {
        m_log.Note("main.Unmapped4", a, b, c, d);
    }
    void OnServiceText(const wchar_t* text) override { m_log.Note("main.TextW", std::wstring(text).size()); }
    void OnServiceText(const char* text) override { m_log.Note("main.TextA", text); }
    void OnToolChangeKind3(int32_t board) override { m_log.Note("main.Tool3", board); }
    void OnXMLToolChange(int32_t board, const char* xml) override { m_log.Note("main.XmlA", board, xml); }
    void OnBoardCode3(int32_t value) override { m_log.Note("main.Code3", value); }
    void OnBoardSettingsChanged() override { m_log.Note("main.Settings"); }

    void OnEvent57(int32_t a, uint8_t b, uint8_t c, uint8_t d) override { m_log.Note("adv.57", a, +b, +c, +d); }
    void OnBoardCode6(int32_t value) override { m_log.Note("adv.Code6", value); }
    void OnBoardCode(int32_t code, int32_t value) override { m_log.Note("adv.Code", code, value); }
    void OnEvent162(int32_t a, int32_t b, const uint8_t* data, int32_t size) override
    {
        m_log.Note("adv.162", a, b, data ? "bytes" : "null", size);
    }
    void OnWindowPointExKind2(int32_t a, QBSDKWindowRef& window, int32_t b, int32_t, int32_t, float e, float, int32_t,
                              int32_t, int32_t, int32_t j) override
    {
        m_log.Note("adv.WindowPointEx2", a, window.ToWire(), b, e, j);
    }

    void OnEvent112(int32_t a, bool flag) override { m_log.Note("set.112", a, flag); }
    void OnEvent256ForKind(int32_t board, bool flag) override { m_log.Note("set.256ForKind", board, flag); }
    void OnEvent256(int32_t board, bool flag) override { m_log.Note("set.256", board, flag); }

    void OnEvent76(int32_t a, int32_t b, int32_t c, int32_t d) override { m_log.Note("diag.76", a, b, c, d); }
    void OnEvent81(int32_t b, int32_t a, const wchar_t* text, int32_t size) override
    {
        m_log.Note("diag.81W", b, a, std::wstring(text).size(), size);
    }
    void OnEvent81(int32_t b, int32_t a, const char* text, int32_t size) override
    {
        m_log.Note("diag.81A", b, a, std::string(text).size(), size);
    }
    void OnEvent264(int32_t a, int32_t b, double c) override { m_log.Note("diag.264", a, b, c); }
    void OnEvent303(int32_t a, int32_t, int32_t, const wchar_t* text) override
    {
        m_log.Note("diag.303W", a, std::wstring(text).size());
    }
    void OnEvent303(int32_t a, int32_t, int32_t, const char* text) override { m_log.Note("diag.303A", a, text); }

private:
    CEventLog& m_log;
};

// The first interface, which receives its own events.
class CRecordingQBSDK : public CQBSDK
{
public:
    explicit CRecordingQBSDK(CEventLog& log) : m_log(log) {}

    CQBSDKInternal& Engine() { return *m_pInternal; }

    void OnPointKind2(int32_t x, int32_t y, int32_t a, int32_t b) override { m_log.Note("v1.Point2", x, y, a, b); }
    void OnToolChangeKind3(int32_t board) override { m_log.Note("v1.Tool3", board); }
    void OnBoardCode3(int32_t value) override { m_log.Note("v1.Code3", value); }
    void OnServiceText(const char* text) override { m_log.Note("v1.TextA", text); }
    void OnBoardSettingsChanged() override { m_log.Note("v1.Settings"); }

private:
    CEventLog& m_log;
};

// Drains the facade's engine when told that messages wait, as the client's windows do.
class CBoardMessageWindow : public CWnd
{
public:
    explicit CBoardMessageWindow(CQBSDK2*& facade)
    {
        OnMessage(uiQBSDKNewMessage_G, [&facade] {
            if (facade)
                facade->ProcessMessages();
            return LRESULT{0};
        });
        CreateEx(0, RegisterWindowClass(L"BoardMessageWindow"), L"Board", WS_POPUP, {0, 0, 10, 10}, {});
    }
};

// The frame that a message makes, as the engine receives it.
inline CIntfRef<MessageBufferIntf> FrameOf(MessageIntf* message)
{
    const CIntfRef<MessageIntf> hold(message);
    CIntfRef<MessageBufferIntf> buffer;
    message->Serialize(buffer);
    return buffer;
}
