/*
 * Builds one text for a whole crowd out of three stored values: the kind, the first name and the
 * number of the others. They are kept because the base class calls UpdateText again when the
 * language changes, and the sentence is then formatted afresh from them.
 */
#include "client/participants/NotificationSummaryCell.h"

#include "localisation/LocalizedString.h"
#include "resources/participants/ParticipantsIds.h"

namespace CorvaneClient
{

CNotificationSummaryCell::CNotificationSummaryCell(CWindow parent, NotificationPriority kind,
                                                   const std::wstring& firstName, int others)
    : CNotificationCell(parent), m_kind(kind), m_firstName(firstName), m_others(others)
{
    // Set once here, since the picture does not depend on the language; UpdateText sees to the
    // words alone.
    SetIcon(kind == NotificationPriority::RaisedHand ? IDI_HAND_RAISED : IDI_KNOCK);
    UpdateText();
}

void CNotificationSummaryCell::UpdateText()
{
    // With the name Ana and 7 others, the English text begins "Ana and 7 others raised their
    // hands".
    if (m_kind == NotificationPriority::RaisedHand)
        return SetText(
            FormatLocalized({L"%s and %d others raised their hands. Each hand shows in the participant list.",
                             L"context: The '%s' is the participant name of the first of many who raised "
                             L"their hands at once, and '%d' how many others did."},
                            m_firstName, m_others));
    SetText(FormatLocalized({L"%s and %d others knocked to join the meeting. Answer them with the Knocking button.",
                             L"context: The '%s' is the chosen name of the first of many who knocked at once, and "
                             L"'%d' how many others did. Their knocks are answered from the list that the button "
                             L"'Knocking (#)' opens."},
                            m_firstName, m_others));
}

} // namespace CorvaneClient
