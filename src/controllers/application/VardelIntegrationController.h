// Keeps what the command line, the stored settings and the meeting-room product say about the integration.
#pragma once

#include "controllers/Controller.h"
#include "models/application/VardelIntegration.h"

namespace CorvaneClient
{

class CVardelIntegrationController : public CController<CVardelIntegration>
{
public:
    using CVardelIntegration::NotifyQuitMessage;
    using CVardelIntegration::RequestShow;
    using CVardelIntegration::ResetReportedDisplay;
    using CVardelIntegration::SetAccessPassword;
    using CVardelIntegration::SetCreatePassword;
    using CVardelIntegration::SetIntegrationMode;
    using CVardelIntegration::SetMeetingRoomVersion;
    using CVardelIntegration::SetMovedFromOtherInstance;
    using CVardelIntegration::SetPartnerBranded;
    using CVardelIntegration::SetQuitRequested;
    using CVardelIntegration::SetReportedDisplay;
    using CVardelIntegration::SetRoomName;
    using CVardelIntegration::SetServer;
    using CVardelIntegration::SetSupportsFeature1;
    using CVardelIntegration::SetSupportsFeature3;
    using CVardelIntegration::SetSupportsFeature4;

    // Unpredictable enough for a meeting's password. Throws when Windows has no random source to offer.
    static std::wstring GenerateRandomDigits(std::size_t count);
};

} // namespace CorvaneClient
