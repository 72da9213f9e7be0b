#include "controllers/meeting/ControlSettingsController.h"

#include "controllers/ControllerManager.h"
#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CControlSettingsController::SetAnnotateAllowed(bool allowed)
{
    SetPermission(&CControlSettings::SetAnnotateAllowed, "Annotate", allowed);
}

void CControlSettingsController::SetShareAllowed(bool allowed)
{
    SetPermission(&CControlSettings::SetShareAllowed, "Share", allowed);
}

void CControlSettingsController::SetWebcamAllowed(bool allowed)
{
    SetPermission(&CControlSettings::SetWebcamAllowed, "Webcam", allowed);
}

void CControlSettingsController::SetMustRequestToTalk(bool must)
{
    SetPermission(&CControlSettings::SetMustRequestToTalk, "RequestTalk", must);
}

void CControlSettingsController::SetRaiseHandAllowed(bool allowed)
{
    SetPermission(&CControlSettings::SetRaiseHandAllowed, "RaiseHand", allowed);
}

void CControlSettingsController::SetKnockAllowed(bool allowed)
{
    SetPermission(&CControlSettings::SetKnockAllowed, "Knock", allowed);
}

void CControlSettingsController::SetEnableInk(bool enabled)
{
    if (!m_manager.IsLocalUserOwnerOrPresenter())
        return;
    SetInkEnabled(enabled);
    GetStatCollector()->Record(StatCategory::Application, "sb", "EnableInk", enabled);
}

void CControlSettingsController::SetPublicPrivateChat(bool publicChat, bool privateChat)
{
    if (!m_manager.IsLocalUserOwnerOrPresenter())
        return;
    SetChatAllowed(publicChat, privateChat);
    GetStatCollector()->Record(StatCategory::Permissions, "sii", "PublicPrivateChat", publicChat, privateChat);
}

void CControlSettingsController::HandleAnnotateMessage(const CSetConferenceControlAnnotateMessage& message)
{
    CControlSettings::SetAnnotateAllowed(message.enabled);
}

void CControlSettingsController::HandleShareMessage(const CSetConferenceControlShareMessage& message)
{
    CControlSettings::SetShareAllowed(message.enabled);
}

void CControlSettingsController::HandleWebcamMessage(const CSetConferenceControlVideoMessage& message)
{
    CControlSettings::SetWebcamAllowed(message.enabled);
}

void CControlSettingsController::HandleChangeMustRequestToTalkMessage(const CChangeMustRequestToTalkMessage& message)
{
    CControlSettings::SetMustRequestToTalk(message.mustRequestToTalk);
}

void CControlSettingsController::HandleRaiseHandMessage(const CSetConferenceControlRaiseHandMessage& message)
{
    CControlSettings::SetRaiseHandAllowed(message.enabled);
}

void CControlSettingsController::HandleKnockMessage(const CSetConferenceControlKnockMessage& message)
{
    CControlSettings::SetKnockAllowed(message.enabled);
}

void CControlSettingsController::HandleSetInkEnabledMessage(const CSetCorvaneInkEnabledMessage& message)
{
    SetInkEnabled(message.enabled);
}

void CControlSettingsController::HandleSetChatAllowedByOwnerMessage(const CSetChatAllowedByOwnerMessage& message)
{
    SetChatAllowed(message.chatAllowed, message.privateChatAllowed);
}

void CControlSettingsController::SetPermission(void (CControlSettings::*setter)(bool), const char* statistic,
                                               bool value)
{
    if (!m_manager.IsLocalUserOwnerOrPresenter())
        return;
    (this->*setter)(value);
    GetStatCollector()->Record(StatCategory::Permissions, "si", statistic, value);
}

} // namespace CorvaneClient
