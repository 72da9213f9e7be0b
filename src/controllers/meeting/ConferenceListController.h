// Fills the meeting list from the servers' lists, and searches it.
#pragma once

#include "controllers/Controller.h"
#include "models/meeting/ConferenceList.h"

namespace CorvaneClient
{

class CConferenceListController : public CController<CConferenceList>
{
public:
    using CConferenceList::ClearConferences;
    using CConferenceList::SetConferencesForServer;
    using CConferenceList::SetFilterText;
};

} // namespace CorvaneClient
