// Changes what the participants may do: for the local user only if they own the meeting or present, for the server
// always. It sends nothing; the conference-server view tells the server.
#pragma once

#include "controllers/Controller.h"
#include "models/meeting/ControlSettings.h"
#include "protocol/AnnotationMessages.h"
#include "protocol/AudioMessages.h"
#include "protocol/ChatMessages.h"
#include "protocol/KnockMessages.h"
#include "protocol/RaiseHandMessages.h"
#include "protocol/SharingMessages.h"
#include "protocol/VideoMessages.h"

namespace CorvaneClient
{

class CControlSettingsController : public CController<CControlSettings>
{
public:
    explicit CControlSettingsController(CControllerManager& manager) : m_manager(manager) {}

    void SetAnnotateAllowed(bool allowed);
    void SetShareAllowed(bool allowed);
    void SetWebcamAllowed(bool allowed);
    void SetMustRequestToTalk(bool must);
    void SetRaiseHandAllowed(bool allowed);
    void SetKnockAllowed(bool allowed);
    void SetEnableInk(bool enabled);
    void SetPublicPrivateChat(bool publicChat, bool privateChat);

    void HandleAnnotateMessage(const CSetConferenceControlAnnotateMessage& message);
    void HandleShareMessage(const CSetConferenceControlShareMessage& message);
    void HandleWebcamMessage(const CSetConferenceControlVideoMessage& message);
    void HandleChangeMustRequestToTalkMessage(const CChangeMustRequestToTalkMessage& message);
    void HandleRaiseHandMessage(const CSetConferenceControlRaiseHandMessage& message);
    void HandleKnockMessage(const CSetConferenceControlKnockMessage& message);
    void HandleSetInkEnabledMessage(const CSetCorvaneInkEnabledMessage& message);
    void HandleSetChatAllowedByOwnerMessage(const CSetChatAllowedByOwnerMessage& message);

private:
    void SetPermission(void (CControlSettings::*setter)(bool), const char* statistic, bool value);

    CControllerManager& m_manager;
};

} // namespace CorvaneClient
