#include "models/application/EnableUIData.h"

#include "foundation/Log.h"

namespace CorvaneClient
{

void CEnableUIData::EnableUI(EnableUIHint element, bool enable)
{
    LogTrace(L"CEnableUIData::EnableUI(%d, %d)", element, enable);
    NotifyObservers(element, enable);
}

} // namespace CorvaneClient
