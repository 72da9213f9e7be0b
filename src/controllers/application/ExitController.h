// Ends the client, by way of the exit model's observers.
#pragma once

#include "controllers/Controller.h"
#include "models/application/ExitState.h"

namespace CorvaneClient
{

class CExitController : public CController<CExitState>
{
public:
    void SetExitState(ExitCode code, const std::wstring& reason = {});
};

} // namespace CorvaneClient
