// The cell that tells how a knock was answered, once the server has confirmed the answer.
#pragma once

#include "client/participants/NotificationCell.h"
#include "protocol/ProtocolCodes.h"

#include <cstdint>

namespace CorvaneClient
{

class CKnockResponseNotificationCell : public CNotificationCell
{
public:
    explicit CKnockResponseNotificationCell(CWindow parent);

    void SetResponse(std::uint32_t requestId, const std::wstring& name, KnockStatus answer);
    void UpdateText() override;

private:
    std::wstring m_name;
    KnockStatus m_answer = KnockStatus::None;
    std::uint32_t m_requestId = 0;
};

} // namespace CorvaneClient
