#include "controllers/application/ExitController.h"

#include "foundation/StatCollector.h"

namespace CorvaneClient
{

void CExitController::SetExitState(ExitCode code, const std::wstring& reason)
{
    GetStatCollector()->Record(StatCategory::Application, "si", "Exit", code);
    CExitState::SetExitState(code, reason);
}

} // namespace CorvaneClient
