// The cell of a person who knocks to be let into the meeting: who it is, what they say, and the buttons that answer
// them. After a click the buttons give way to a spinner until the notification changes.
#pragma once

#include "client/participants/NotificationCell.h"
#include "controls/PictureEx.h"
#include "protocol/ProtocolCodes.h"

#include <cstdint>

namespace CorvaneClient
{

enum class KnockCellMode
{
    NoButtons = 0,
    AllowDeny = 1,
    AllowDenyBlock = 2
};

class CKnockNotificationCell : public CNotificationCell
{
public:
    explicit CKnockNotificationCell(CWindow parent);

    // Shows the request of the knock model; a request that it does not hold leaves the cell empty.
    void Setup(std::uint32_t requestId, bool buttonsEnabled, bool blockingEnabled);
    std::uint32_t GetRequestId() const { return m_requestId; }

    void SetMode(KnockCellMode mode);
    KnockCellMode GetMode() const { return m_mode; }
    void EnableButtons(bool enable);

    // Hidden buttons make room for the spinner, which turns meanwhile.
    void ShowButtons(bool show);
    bool IsSpinnerShown() const { return m_spinner.IsWindow() && m_spinner.IsVisible(); }

    void UpdateText() override;

    // Answer the request.
    void OnAllow();
    void OnDeny();
    void OnBlock();

protected:
    CSize GetExtraSize() const override;
    void PlaceButtons(int x, int y) override;

private:
    void SendAnswer(KnockStatus answer);
    void CreateMissingButtons();

    CButton m_allowButton;
    CButton m_denyButton;
    CButton m_blockButton;
    KnockCellMode m_mode = KnockCellMode::NoButtons;
    std::uint32_t m_requestId = 0;
    CPictureEx m_spinner;
};

} // namespace CorvaneClient
