#include "SharedViewCode/ClientConnection.h"
#include "client/shell/AutoUpgradeHelpers.h"
#include "controllers/application/VardelIntegrationController.h"
#include "controllers/server/MasterServerConnectionController.h"
#include "controllers/server/MasterServerUserDataController.h"
#include "foundation/ServerAddress.h"
#include "support/server/ScriptedMaster.h"
#include "registrations/ProductConstants.h"
#include "registrations/RegistryNames.h"
#include "settings/Registry.h"
#include "support/LogCapture.h"
#include "support/WindowDriver.h"
#include "support/controllers/TestClient.h"

#include <gmock/gmock.h>

using namespace CorvaneClient;
using libSecureSockets::ServerVersion;
using testing::HasSubstr;

namespace
{

constexpr wchar_t kVersionedKeyStem[] = L"SOFTWARE\\Quelm Technologies Inc.\\Corvane Data-Conferencing Software\\";

// What a server of one version makes of this client. The wire carries the build before the revision, so the server
// that shows itself as 4.5.100.1 sends {4, 5, 1, 100}.
struct VersionCase
{
    const char* server;
    std::uint32_t code;
    ServerVersion version;
    bool integration;
    int expected;
    int majorToChange;
    int minorToChange;
    bool negotiates;
};

// A connection, as the master-server view hands it over, to a server of the given version.
class ConnectedToMaster : public testing::Test
{
protected:
    explicit ConnectedToMaster(CorvaneServer::TransportOptions options = {}) : m_server(std::move(options))
    {
        std::wstring error;
        EXPECT_TRUE(m_connection.Connect(m_server.transport.MakeConnectOptions(kMasterServerProcessName), error))
            << WideToUtf8(error);
    }

    CLogCapture m_log;
    CTestClient m_client;
    CScriptedMaster m_server;
    CClientConnection m_connection;
    CModalScript m_script;
};

class ServerVersions : public ConnectedToMaster, public testing::WithParamInterface<VersionCase>
{
protected:
    ServerVersions() : ConnectedToMaster({.versionCode = GetParam().code, .version = GetParam().version}) {}
};

TEST_P(ServerVersions, DecidesBetweenRefusingNegotiatingAndChangingVersion)
{
    const VersionCase& test = GetParam();
    if (test.integration)
        m_client.manager.GetVardelIntegrationController()->SetIntegrationMode(IntegrationMode::RoomMeeting);
    if (test.expected == kNegotiationRefused)
        m_script.When(kProductName, Dismiss("earlier than 3.3"));

    ServerVersionOutcome outcome;
    EXPECT_EQ(NegotiateServerVersion(m_connection, outcome), test.expected);
    EXPECT_EQ(m_server.Received<CProtocolNegotiationMessage>().size(), test.negotiates ? 1u : 0u);
    if (test.expected == kNegotiationRefused)
    {
        bool recovering = false;
        EXPECT_FALSE(m_connection.IsConnected(recovering));
        return;
    }
    EXPECT_EQ(outcome.majorToChange, test.majorToChange);
    EXPECT_EQ(outcome.minorToChange, test.minorToChange);
    EXPECT_EQ(WideToUtf8(outcome.serverVersion.ToString()), test.server);

    // Only the server that the user chose may hand out another client.
    if (test.expected == kNegotiationUpgrade)
    {
        EXPECT_EQ(CheckServerVersionAndUpgrade(m_connection, false), ServerVersionCheck::UseStartingServer);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Servers, ServerVersions,
    testing::Values(VersionCase{"4.6.206.0", 99, {4, 6, 0, 206}, false, 0, -1, -1, true},
                    VersionCase{"4.5.262.0", 99, {4, 5, 0, 262}, false, 0, 4, 5, true},
                    // The revision, last in the text, counts before the build.
                    VersionCase{"4.5.100.1", 99, {4, 5, 1, 100}, false, 0, 4, 5, true},
                    VersionCase{"4.5.261.0", 99, {4, 5, 0, 261}, false, kNegotiationUpgrade, 4, 5, false},
                    // A server that knows only the first question says no more than a number.
                    VersionCase{"1.0.0.17", 17, {}, false, kNegotiationUpgrade, 1, 0, false},
                    VersionCase{"3.3.0.0", 99, {3, 3, 0, 0}, true, kNegotiationUpgrade, 3, 3, false},
                    VersionCase{"3.2.0.0", 99, {3, 2, 0, 0}, true, kNegotiationRefused, 0, 0, false},
                    VersionCase{"1.0.0.17", 17, {}, true, kNegotiationRefused, 0, 0, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

std::wstring ReadVersionedSetting(const wchar_t* version, const wchar_t* name)
{
    std::wstring text;
    RegReadString(HKEY_CURRENT_USER, std::wstring(kVersionedKeyStem) + version, name, text);
    return text;
}

using ServerHandOver = ConnectedToMaster;

TEST_F(ServerHandOver, LeavesTheServerWhereTheNewClientLooksForIt)
{
    const int port = m_server.transport.GetPort();

    HandOverServerToNewClient(m_connection, 1, 0);
    EXPECT_EQ(ReadVersionedSetting(L"1.0", L"CoordinatorIP"), L"127.0.0.1");

    HandOverServerToNewClient(m_connection, 2, 0);
    EXPECT_EQ(ReadVersionedSetting(L"2.0", RegistryValue::kMasterServerName), FormatServerAddress(L"127.0.0.1", port));

    // A client of this major and minor reads the current server, as this one does.
    HandOverServerToNewClient(m_connection, -1, -1);
    const CServerListEntry current =
        m_client.manager.GetMasterServerUserDataController()->GetModel().FindRecentServer(L"127.0.0.1", port);
    EXPECT_EQ(current.host, L"127.0.0.1");
    EXPECT_EQ(current.port, port);
}

} // namespace
