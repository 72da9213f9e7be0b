// The typed messages of the board SDK that carry records, contacts and camera targets. Their layouts are the
// service's, oddities included: the orientation counts travel in reverse order, the point grids are written only as
// far as their counts reach while the size always reserves all 80 entries (the unwritten room is zeros at the end of
// the payload), and the board rectangle goes top, left, bottom, right.
#pragma once

#include "boardsdk/ContactValues.h"
#include "boardsdk/Message.h"
#include "boardsdk/Records.h"

#include <vector>

class COrientDataMessage : public CAsyncMessageBase
{
public:
    COrientDataMessage(int32_t id, const OrientationRecord& record = {}) : CAsyncMessageBase(id), m_record(record) {}
    void GetOrientation(OrientationRecord& record) const { record = m_record; }

    int32_t GetPayloadSize() override;
    void SerializePayload(CWriteCursor& cursor) override;
    bool DeserializePayload(CReadCursor& cursor) override;

private:
    OrientationRecord m_record;
};

// The board settings of a message: a first section with every record's settings and a second with every record's
// trailing fields, in the same order.
class CBoardSettingsPayload
{
public:
    explicit CBoardSettingsPayload(const std::vector<BoardSettingsRecord>* records)
        : m_records(records ? *records : std::vector<BoardSettingsRecord>())
    {
    }
    const std::vector<BoardSettingsRecord>& Records() const { return m_records; }

    int32_t GetSize() const;
    void Write(CWriteCursor& cursor) const;
    bool Read(CReadCursor& cursor);

private:
    std::vector<BoardSettingsRecord> m_records;
};

class CBoardSettingsMessage : public CAsyncMessageBase
{
public:
    CBoardSettingsMessage(int32_t id, const std::vector<BoardSettingsRecord>* records = nullptr)
        : CAsyncMessageBase(id), m_payload(records)
    {
    }
    void GetBoardSettings(std::vector<BoardSettingsRecord>& records) const { records = m_payload.Records(); }

    int32_t GetPayloadSize() override { return m_payload.GetSize(); }
    void SerializePayload(CWriteCursor& cursor) override { m_payload.Write(cursor); }
    bool DeserializePayload(CReadCursor& cursor) override { return m_payload.Read(cursor); }

private:
    CBoardSettingsPayload m_payload;
};

class CBoardSettingsResponseMessage : public CBlockingResponseMessageBase
{
public:
    CBoardSettingsResponseMessage(int32_t id, int32_t correlationId,
                                  const std::vector<BoardSettingsRecord>* records = nullptr)
        : CBlockingResponseMessageBase(id, correlationId), m_payload(records)
    {
    }
    void GetBoardSettings(std::vector<BoardSettingsRecord>& records) const { records = m_payload.Records(); }

    int32_t GetPayloadSize() override { return m_payload.GetSize(); }
    void SerializePayload(CWriteCursor& cursor) override { m_payload.Write(cursor); }
    bool DeserializePayload(CReadCursor& cursor) override { return m_payload.Read(cursor); }

private:
    CBoardSettingsPayload m_payload;
};

class CEdgeOrientPtsMessage : public CAsyncMessageBase
{
public:
    // Groups whose rows disagree with their counts are made to fit them: missing values are 0.
    CEdgeOrientPtsMessage(int32_t id, int32_t value = 0, const EdgePointsRecord* record = nullptr);
    // Each output may be null.
    void GetEdgePoints(int32_t* value, EdgePointsRecord* record) const;

    int32_t GetPayloadSize() override;
    void SerializePayload(CWriteCursor& cursor) override;
    bool DeserializePayload(CReadCursor& cursor) override;

private:
    int32_t m_iValue;
    EdgePointsRecord m_record;
};

class CMulitPointContactMessage : public CAsyncMessageBase
{
public:
    // The size of one contact record as this side writes it.
    static constexpr int32_t kContactRecordSize = 56;

    CMulitPointContactMessage(int32_t id, const CQBSDKContactList& contacts = {})
        : CAsyncMessageBase(id), m_contacts(contacts)
    {
    }
    void GetContacts(CQBSDKContactList& contacts) const { contacts = m_contacts; }

    int32_t GetPayloadSize() override;
    void SerializePayload(CWriteCursor& cursor) override;
    // Takes records of any announced size of at least 4 bytes: fields beyond it read as 0, bytes beyond the fields
    // are skipped.
    bool DeserializePayload(CReadCursor& cursor) override;

private:
    CQBSDKContactList m_contacts;
};

class CCameraTargetListsMessage : public CAsyncMessageBase
{
public:
    CCameraTargetListsMessage(int32_t id, int32_t value = 0, const std::vector<CQBSDKCameraTargetList>& lists = {})
        : CAsyncMessageBase(id), m_iValue(value), m_lists(lists)
    {
    }
    int32_t GetValue() const { return m_iValue; }
    void GetTargetLists(std::vector<CQBSDKCameraTargetList>& lists) const { lists = m_lists; }

    int32_t GetPayloadSize() override;
    void SerializePayload(CWriteCursor& cursor) override;
    bool DeserializePayload(CReadCursor& cursor) override;

private:
    int32_t m_iValue;
    std::vector<CQBSDKCameraTargetList> m_lists;
};

void CreateOrientDataMessage(CIntfRef<MessageIntf>& message, int32_t id, const OrientationRecord& record);
void CreateBoardSettingsMessage(CIntfRef<MessageIntf>& message, int32_t id,
                                const std::vector<BoardSettingsRecord>* records);
void CreateBoardSettingsResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                        const std::vector<BoardSettingsRecord>* records);
void CreateEdgeOrientPtsMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value,
                                const EdgePointsRecord* record);
void CreateMulitPointContactMessage(CIntfRef<MessageIntf>& message, int32_t id, const CQBSDKContactList& contacts);
void CreateCameraTargetListsMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value,
                                    const std::vector<CQBSDKCameraTargetList>& lists);
