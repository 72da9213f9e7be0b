#include "boardsdk/ContactValues.h"

#include <algorithm>
#include <cmath>

CQBSDKContact::CQBSDKContact(QBSDKWindowRef window, int32_t field1, uint32_t field2, int32_t field3, float x, float y,
                             const std::array<float, kExtraCount>& extra)
    : m_Window(window), m_iField1(field1), m_uField2(field2), m_iField3(field3), m_fX(x), m_fY(y), m_fExtra(extra)
{
}

void CQBSDKContact::GetPoint(QBSDKWindowRef* window, int32_t* field1, int32_t* field3, float* x, float* y) const
{
    GetContact(window, field1, nullptr, field3, x, y, nullptr);
}

void CQBSDKContact::GetContact(QBSDKWindowRef* window, int32_t* field1, uint32_t* field2, int32_t* field3, float* x,
                               float* y, std::array<float, kExtraCount>* extra) const
{
    if (window)
        *window = m_Window;
    if (field1)
        *field1 = m_iField1;
    if (field2)
        *field2 = m_uField2;
    if (field3)
        *field3 = m_iField3;
    if (x)
        *x = m_fX;
    if (y)
        *y = m_fY;
    if (extra)
        *extra = m_fExtra;
}

bool CQBSDKContactList::GetContact(int32_t index, CQBSDKContact& contact) const
{
    if (index < 0 || index >= GetCount())
        return false;
    contact = m_contacts[static_cast<size_t>(index)];
    return true;
}

namespace
{
// Toward zero, and within the range of the type for what the board reports beyond it.
int32_t Truncate(float value)
{
    constexpr float kLimit = 2147483520.0f; // the largest float below 2^31
    if (std::isnan(value))
        return 0;
    return static_cast<int32_t>(std::clamp(value, -kLimit, kLimit));
}
} // namespace

void CQBSDKContactList::ConvertToClient()
{
    for (CQBSDKContact& contact : m_contacts)
    {
        int32_t x = Truncate(contact.m_fX);
        int32_t y = Truncate(contact.m_fY);
        contact.m_Window.ScreenToClient(x, y);
        contact.SetPosition(static_cast<float>(x), static_cast<float>(y));
    }
}

bool CQBSDKCameraTargetList::GetTarget(int32_t index, CQBSDKCameraTarget& target) const
{
    if (index < 0 || index >= GetCount())
        return false;
    target = m_targets[static_cast<size_t>(index)];
    return true;
}
