#include "client/participants/KnockResponseNotificationCell.h"

#include "localisation/LocalizedString.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

namespace
{
constexpr const wchar_t* kAnswerContext =
    L"context: The '%s' is the participant's chose name. This notification appears to in-meeting participants to let "
    L"them know how the knock request was answered.";
} // namespace

CKnockResponseNotificationCell::CKnockResponseNotificationCell(CWindow parent) : CNotificationCell(parent) {}

void CKnockResponseNotificationCell::SetResponse(std::uint32_t requestId, const std::wstring& name, KnockStatus answer)
{
    m_requestId = requestId;
    m_name = name;
    m_answer = answer;
    SetIcon(answer == KnockStatus::Allowed ? IDI_KNOCK_ALLOWED : IDI_KNOCK_REFUSED);
    UpdateText();
}

void CKnockResponseNotificationCell::UpdateText()
{
    switch (m_answer)
    {
    case KnockStatus::Allowed:
        return SetText(FormatLocalized({L"%s can access the meeting.", kAnswerContext}, m_name));
    case KnockStatus::Denied:
        return SetText(FormatLocalized({L"%s is denied access to the meeting.", kAnswerContext}, m_name));
    case KnockStatus::Blocked:
        return SetText(FormatLocalized({L"%s is blocked from knocking again.", kAnswerContext}, m_name));
    default:
        return SetText({});
    }
}

} // namespace CorvaneClient
