// The cell of a raised hand, with a "Lower Hand" button for those who may lower it.
#pragma once

#include "client/participants/NotificationCell.h"

#include <cstdint>

namespace CorvaneClient
{

class CRaiseHandNotificationCell : public CNotificationCell
{
public:
    CRaiseHandNotificationCell(CWindow parent, std::uint32_t participantId, const std::wstring& name);

    void SetShowLowerButton(bool show);
    void EnableLowerButton(bool enable);
    const std::wstring& GetName() const { return m_name; }
    std::uint32_t GetUserId() const { return m_userId; }

    void UpdateText() override;
    void OnLowerHand();

protected:
    CSize GetExtraSize() const override;
    void PlaceButtons(int x, int y) override;

private:
    std::uint32_t m_userId;
    std::wstring m_name;
    CButton m_lowerButton;
    bool m_showLowerButton = false;
};

} // namespace CorvaneClient
