#include "client/audio/CiscoAudioIconButtonPool.h"

#include "resources/telephone/TelephoneIds.h"

namespace CorvaneClient
{

std::unique_ptr<CCiscoAudioIconButton> CCiscoAudioIconButtonPool::GetButton(CWindow parent)
{
    if (m_idle.empty())
        return CreateButton(parent);
    std::unique_ptr<CCiscoAudioIconButton> button = std::move(m_idle.back());
    m_idle.pop_back();
    ::SetParent(button->Handle(), parent.Handle());
    button->Show(true);
    return button;
}

void CCiscoAudioIconButtonPool::ReturnButton(std::unique_ptr<CCiscoAudioIconButton> button)
{
    if (!button)
        return;
    button->Show(false);
    button->SetIconData(0);
    m_idle.push_back(std::move(button));
}

std::unique_ptr<CCiscoAudioIconButton> CCiscoAudioIconButtonPool::CreateButton(CWindow parent)
{
    auto button = std::make_unique<CCiscoAudioIconButton>();
    button->Create(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | BS_OWNERDRAW | BS_ICON, {}, parent, IDC_BRIDGE_BUTTON);
    button->SetShowTextAndIcon(true, false);
    button->SetDrawFocusRect(false);
    return button;
}

} // namespace CorvaneClient
