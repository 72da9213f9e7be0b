// The multi-point contacts and camera targets that boards report, as lists of values for the event sinks.
#pragma once

#include "boardsdk/Records.h"

#include <array>
#include <vector>

class CQBSDKContact
{
public:
    static constexpr size_t kExtraCount = 8;

    CQBSDKContact() = default;
    CQBSDKContact(QBSDKWindowRef window, int32_t field1, uint32_t field2, int32_t field3, float x, float y,
                  const std::array<float, kExtraCount>& extra);
    virtual ~CQBSDKContact() = default;
    CQBSDKContact(const CQBSDKContact&) = default;
    CQBSDKContact& operator=(const CQBSDKContact&) = default;

    void SetPosition(float x, float y)
    {
        m_fX = x;
        m_fY = y;
    }
    // Each output may be null.
    void GetPoint(QBSDKWindowRef* window, int32_t* field1, int32_t* field3, float* x, float* y) const;
    void GetContact(QBSDKWindowRef* window, int32_t* field1, uint32_t* field2, int32_t* field3, float* x, float* y,
                    std::array<float, kExtraCount>* extra) const;

    bool operator==(const CQBSDKContact&) const = default;

    QBSDKWindowRef m_Window;
    int32_t m_iField1 = 0;
    uint32_t m_uField2 = 0;
    int32_t m_iField3 = 0;
    float m_fX = 0; // in screen coordinates until ConvertToClient
    float m_fY = 0;
    std::array<float, kExtraCount> m_fExtra{};
};

class CQBSDKContactList
{
public:
    CQBSDKContactList() = default;
    virtual ~CQBSDKContactList() = default;
    CQBSDKContactList(const CQBSDKContactList&) = default;
    CQBSDKContactList& operator=(const CQBSDKContactList&) = default;

    void Add(const CQBSDKContact& contact) { m_contacts.push_back(contact); }
    void Clear() { m_contacts.clear(); }
    int32_t GetCount() const { return static_cast<int32_t>(m_contacts.size()); }
    // False, leaving the output as it was, for an index outside the list.
    bool GetContact(int32_t index, CQBSDKContact& contact) const;
    // Truncates each position toward zero and converts it from the screen to its window's client area; a position
    // whose conversion fails keeps its truncated value.
    void ConvertToClient();

private:
    std::vector<CQBSDKContact> m_contacts;
};

class CQBSDKCameraTarget
{
public:
    CQBSDKCameraTarget() = default;
    CQBSDKCameraTarget(int32_t value1, float fValue1, float fValue2, int32_t value2)
        : m_iValue1(value1), m_fValue1(fValue1), m_fValue2(fValue2), m_iValue2(value2)
    {
    }
    virtual ~CQBSDKCameraTarget() = default;
    CQBSDKCameraTarget(const CQBSDKCameraTarget&) = default;
    CQBSDKCameraTarget& operator=(const CQBSDKCameraTarget&) = default;

    bool operator==(const CQBSDKCameraTarget&) const = default;

    int32_t m_iValue1 = 0;
    float m_fValue1 = 0;
    float m_fValue2 = 0;
    int32_t m_iValue2 = 0;
};

class CQBSDKCameraTargetList
{
public:
    CQBSDKCameraTargetList() = default;
    virtual ~CQBSDKCameraTargetList() = default;
    CQBSDKCameraTargetList(const CQBSDKCameraTargetList&) = default;
    CQBSDKCameraTargetList& operator=(const CQBSDKCameraTargetList&) = default;

    void Add(const CQBSDKCameraTarget& target) { m_targets.push_back(target); }
    int32_t GetCount() const { return static_cast<int32_t>(m_targets.size()); }
    // False for an index outside the list.
    bool GetTarget(int32_t index, CQBSDKCameraTarget& target) const;

private:
    std::vector<CQBSDKCameraTarget> m_targets;
};
