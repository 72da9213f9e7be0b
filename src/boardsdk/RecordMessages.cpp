#include "boardsdk/RecordMessages.h"

#include "boardsdk/MessageCodec.h"

#include <cstring>

namespace
{
constexpr int32_t kPointSize = 16;
constexpr int32_t kPointRoom = kMaxBoardPoints * kPointSize;
// The first section of a board record without its name and points, and the whole second section.
constexpr int32_t kBoardFixedSize = 4 + 4 + 1 + 4 + 1 + 4 + 4 + 16 + (5 + 5 + 4 + 4) * 4;
constexpr int32_t kBoardTrailingSize = 1 + 4 + 4 + 4 + 4 * 1 + 4 + 1;
constexpr int32_t kSmallestBoardRecord = kBoardFixedSize + 2 + kBoardTrailingSize;
constexpr int32_t kOrientFixedSize = 6 * 4 + 4 + 4;
constexpr int32_t kContactFieldSize = 4;
constexpr int32_t kContactFields = 14;
constexpr int32_t kCameraTargetSize = 16;
constexpr int32_t kEdgeGroupHeaderSize = 8;

std::wstring NameOf(const std::array<wchar_t, kBoardNameUnits>& name)
{
    return std::wstring(name.data(), std::find(name.begin(), name.end(), L'\0'));
}

// Keeps at most 31 characters, with a NUL.
void ReadName(CReadCursor& cursor, std::array<wchar_t, kBoardNameUnits>& name)
{
    name = {};
    const std::wstring text = CMessageCodec::ReadString(cursor).value_or(std::wstring());
    std::copy_n(text.begin(), std::min<size_t>(text.size(), kBoardNameUnits - 1), name.begin());
}

void WritePoints(CWriteCursor& cursor, const std::array<BoardPoint, kMaxBoardPoints>& points, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        for (int32_t value : points[i])
            CMessageCodec::WriteInt(cursor, value);
    }
}

void ReadPoints(CReadCursor& cursor, std::array<BoardPoint, kMaxBoardPoints>& points, int32_t count)
{
    points = {};
    for (int32_t i = 0; i < count; ++i)
    {
        for (int32_t& value : points[i])
            value = CMessageCodec::ReadInt(cursor);
    }
}

void WriteZeros(CWriteCursor& cursor, size_t count)
{
    if (uint8_t* at = cursor.Take(count))
        std::memset(at, 0, count);
}

template <size_t N>
void WriteInts(CWriteCursor& cursor, const std::array<int32_t, N>& values)
{
    for (int32_t value : values)
        CMessageCodec::WriteInt(cursor, value);
}

template <size_t N>
void ReadInts(CReadCursor& cursor, std::array<int32_t, N>& values)
{
    for (int32_t& value : values)
        value = CMessageCodec::ReadInt(cursor);
}
} // namespace

int32_t COrientDataMessage::GetPayloadSize()
{
    return kOrientFixedSize + CMessageCodec::SizeOfString(NameOf(m_record.name)) + kPointRoom;
}

void COrientDataMessage::SerializePayload(CWriteCursor& cursor)
{
    for (int32_t value :
         {m_record.value1, m_record.value2, m_record.value3, m_record.value4, m_record.value5, m_record.value6})
        CMessageCodec::WriteInt(cursor, value);
    CMessageCodec::WriteString(cursor, NameOf(m_record.name));
    CMessageCodec::WriteInt(cursor, m_record.countB);
    CMessageCodec::WriteInt(cursor, m_record.countA);
    const int32_t covered = CoveredPoints(m_record.countA, m_record.countB);
    WritePoints(cursor, m_record.entries, covered);
    WriteZeros(cursor, static_cast<size_t>(kPointRoom - covered * kPointSize));
}

bool COrientDataMessage::DeserializePayload(CReadCursor& cursor)
{
    for (int32_t* value :
         {&m_record.value1, &m_record.value2, &m_record.value3, &m_record.value4, &m_record.value5, &m_record.value6})
        *value = CMessageCodec::ReadInt(cursor);
    ReadName(cursor, m_record.name);
    m_record.countB = CMessageCodec::ReadInt(cursor);
    m_record.countA = CMessageCodec::ReadInt(cursor);
    ReadPoints(cursor, m_record.entries, CoveredPoints(m_record.countA, m_record.countB));
    return !cursor.failed;
}

int32_t CBoardSettingsPayload::GetSize() const
{
    int32_t size = CMessageCodec::SizeOfInt();
    for (const BoardSettingsRecord& record : m_records)
        size +=
            kBoardFixedSize + kPointRoom + CMessageCodec::SizeOfString(NameOf(record.boardName)) + kBoardTrailingSize;
    return size;
}

void CBoardSettingsPayload::Write(CWriteCursor& cursor) const
{
    CMessageCodec::WriteInt(cursor, static_cast<int32_t>(m_records.size()));
    size_t unwritten = 0;
    for (const BoardSettingsRecord& record : m_records)
    {
        CMessageCodec::WriteInt(cursor, static_cast<int32_t>(record.changeMask));
        CMessageCodec::WriteInt(cursor, record.boardId);
        CMessageCodec::WriteByte(cursor, record.kindCode);
        CMessageCodec::WriteInt(cursor, record.status);
        CMessageCodec::WriteBool(cursor, record.boardFlag);
        CMessageCodec::WriteInt(cursor, record.pointCountA);
        CMessageCodec::WriteInt(cursor, record.pointCountB);
        const int32_t covered = CoveredPoints(record.pointCountA, record.pointCountB);
        WritePoints(cursor, record.points, covered);
        unwritten += static_cast<size_t>(kPointRoom - covered * kPointSize);
        const BoardScreenRect& rect = record.screenRect;
        for (int32_t value : {rect.top, rect.left, rect.bottom, rect.right})
            CMessageCodec::WriteInt(cursor, value);
        CMessageCodec::WriteString(cursor, NameOf(record.boardName));
        WriteInts(cursor, record.blockA);
        WriteInts(cursor, record.blockB);
        WriteInts(cursor, record.blockC);
        WriteInts(cursor, record.blockD);
    }
    for (const BoardSettingsRecord& record : m_records)
    {
        CMessageCodec::WriteBool(cursor, record.flagA);
        CMessageCodec::WriteInt(cursor, record.valueA);
        CMessageCodec::WriteInt(cursor, record.valueB);
        CMessageCodec::WriteInt(cursor, record.valueC);
        for (bool flag : {record.flagB, record.flagC, record.flagD, record.flagE})
            CMessageCodec::WriteBool(cursor, flag);
        CMessageCodec::WriteInt(cursor, record.valueD);
        CMessageCodec::WriteBool(cursor, record.flagF);
    }
    WriteZeros(cursor, unwritten);
}

bool CBoardSettingsPayload::Read(CReadCursor& cursor)
{
    m_records.clear();
    const int32_t count = CMessageCodec::ReadInt(cursor);
    if (count <= 0)
        return !cursor.failed;
    if (!cursor.CanHold(count, kSmallestBoardRecord))
        return false;
    m_records.resize(static_cast<size_t>(count));
    for (BoardSettingsRecord& record : m_records)
    {
        record.changeMask = static_cast<uint32_t>(CMessageCodec::ReadInt(cursor));
        record.boardId = CMessageCodec::ReadInt(cursor);
        record.kindCode = CMessageCodec::ReadByte(cursor);
        record.status = CMessageCodec::ReadInt(cursor);
        record.boardFlag = CMessageCodec::ReadBool(cursor);
        record.pointCountA = CMessageCodec::ReadInt(cursor);
        record.pointCountB = CMessageCodec::ReadInt(cursor);
        ReadPoints(cursor, record.points, CoveredPoints(record.pointCountA, record.pointCountB));
        BoardScreenRect& rect = record.screenRect;
        for (int32_t* value : {&rect.top, &rect.left, &rect.bottom, &rect.right})
            *value = CMessageCodec::ReadInt(cursor);
        ReadName(cursor, record.boardName);
        ReadInts(cursor, record.blockA);
        ReadInts(cursor, record.blockB);
        ReadInts(cursor, record.blockC);
        ReadInts(cursor, record.blockD);
        if (cursor.failed)
            return false;
    }
    for (BoardSettingsRecord& record : m_records)
    {
        record.flagA = CMessageCodec::ReadBool(cursor);
        record.valueA = CMessageCodec::ReadInt(cursor);
        record.valueB = CMessageCodec::ReadInt(cursor);
        record.valueC = CMessageCodec::ReadInt(cursor);
        for (bool* flag : {&record.flagB, &record.flagC, &record.flagD, &record.flagE})
            *flag = CMessageCodec::ReadBool(cursor);
        record.valueD = CMessageCodec::ReadInt(cursor);
        record.flagF = CMessageCodec::ReadBool(cursor);
    }
    return !cursor.failed;
}

CEdgeOrientPtsMessage::CEdgeOrientPtsMessage(int32_t id, int32_t value, const EdgePointsRecord* record)
    : CAsyncMessageBase(id), m_iValue(value)
{
    m_record.CopyFrom(record);
    for (EdgePointGroup& group : m_record.groups)
        group.Resize(group.rowCount, group.rowLength);
}

void CEdgeOrientPtsMessage::GetEdgePoints(int32_t* value, EdgePointsRecord* record) const
{
    if (value)
        *value = m_iValue;
    if (record)
        record->CopyFrom(&m_record);
}

int32_t CEdgeOrientPtsMessage::GetPayloadSize()
{
    int32_t size = CMessageCodec::SizeOfInt() + kEdgeGroupHeaderSize * 4 + CMessageCodec::SizeOfFloat() * 4;
    for (const EdgePointGroup& group : m_record.groups)
        size += CMessageCodec::SizeOfFloat() * static_cast<int32_t>(group.values.size());
    return size;
}

void CEdgeOrientPtsMessage::SerializePayload(CWriteCursor& cursor)
{
    CMessageCodec::WriteInt(cursor, m_iValue);
    for (const EdgePointGroup& group : m_record.groups)
    {
        CMessageCodec::WriteInt(cursor, group.rowCount);
        CMessageCodec::WriteInt(cursor, group.rowLength);
        for (float value : group.values)
            CMessageCodec::WriteFloat(cursor, value);
    }
    for (float value : m_record.values)
        CMessageCodec::WriteFloat(cursor, value);
}

bool CEdgeOrientPtsMessage::DeserializePayload(CReadCursor& cursor)
{
    m_record.Release();
    m_iValue = CMessageCodec::ReadInt(cursor);
    for (EdgePointGroup& group : m_record.groups)
    {
        const int32_t rows = CMessageCodec::ReadInt(cursor);
        const int32_t length = CMessageCodec::ReadInt(cursor);
        if (rows < 0 || length < 0 || !cursor.CanHold(int64_t{rows} * length, CMessageCodec::SizeOfFloat()))
        {
            cursor.failed = true;
            return false;
        }
        group.Resize(rows, length);
        for (float& value : group.values)
            value = CMessageCodec::ReadFloat(cursor);
    }
    for (float& value : m_record.values)
        value = CMessageCodec::ReadFloat(cursor);
    return !cursor.failed;
}

int32_t CMulitPointContactMessage::GetPayloadSize()
{
    return CMessageCodec::SizeOfInt() * 2 + kContactRecordSize * m_contacts.GetCount();
}

void CMulitPointContactMessage::SerializePayload(CWriteCursor& cursor)
{
    CMessageCodec::WriteInt(cursor, m_contacts.GetCount());
    CMessageCodec::WriteInt(cursor, kContactRecordSize);
    for (int32_t i = 0; i < m_contacts.GetCount(); ++i)
    {
        CQBSDKContact contact;
        m_contacts.GetContact(i, contact);
        CMessageCodec::WriteInt(cursor, contact.m_Window.ToWire());
        CMessageCodec::WriteInt(cursor, contact.m_iField1);
        CMessageCodec::WriteInt(cursor, static_cast<int32_t>(contact.m_uField2));
        CMessageCodec::WriteInt(cursor, contact.m_iField3);
        CMessageCodec::WriteFloat(cursor, contact.m_fX);
        CMessageCodec::WriteFloat(cursor, contact.m_fY);
        for (float value : contact.m_fExtra)
            CMessageCodec::WriteFloat(cursor, value);
    }
}

bool CMulitPointContactMessage::DeserializePayload(CReadCursor& cursor)
{
    m_contacts.Clear();
    const int32_t count = CMessageCodec::ReadInt(cursor);
    const int32_t recordSize = CMessageCodec::ReadInt(cursor);
    if (cursor.failed)
        return false;
    if (count <= 0)
        return true;
    // A record must hold at least its window, or a small body could announce countless empty contacts.
    if (recordSize < kContactFieldSize || !cursor.CanHold(count, recordSize))
    {
        cursor.failed = true;
        return false;
    }
    const int32_t fields = std::min(recordSize / kContactFieldSize, kContactFields);
    for (int32_t i = 0; i < count; ++i)
    {
        int32_t raw[kContactFields] = {};
        for (int32_t field = 0; field < fields; ++field)
            raw[field] = CMessageCodec::ReadInt(cursor);
        cursor.Take(static_cast<size_t>(recordSize - fields * kContactFieldSize));
        CQBSDKContact contact;
        contact.m_Window = QBSDKWindowRef::FromWire(raw[0]);
        contact.m_iField1 = raw[1];
        contact.m_uField2 = static_cast<uint32_t>(raw[2]);
        contact.m_iField3 = raw[3];
        contact.m_fX = std::bit_cast<float>(raw[4]);
        contact.m_fY = std::bit_cast<float>(raw[5]);
        for (size_t extra = 0; extra < contact.m_fExtra.size(); ++extra)
            contact.m_fExtra[extra] = std::bit_cast<float>(raw[6 + extra]);
        m_contacts.Add(contact);
    }
    return !cursor.failed;
}

int32_t CCameraTargetListsMessage::GetPayloadSize()
{
    int32_t size = CMessageCodec::SizeOfInt() * 2;
    for (const CQBSDKCameraTargetList& list : m_lists)
        size += CMessageCodec::SizeOfInt() + kCameraTargetSize * list.GetCount();
    return size;
}

void CCameraTargetListsMessage::SerializePayload(CWriteCursor& cursor)
{
    CMessageCodec::WriteInt(cursor, m_iValue);
    CMessageCodec::WriteInt(cursor, static_cast<int32_t>(m_lists.size()));
    for (const CQBSDKCameraTargetList& list : m_lists)
    {
        CMessageCodec::WriteInt(cursor, list.GetCount());
        for (int32_t i = 0; i < list.GetCount(); ++i)
        {
            CQBSDKCameraTarget target;
            list.GetTarget(i, target);
            CMessageCodec::WriteInt(cursor, target.m_iValue1);
            CMessageCodec::WriteFloat(cursor, target.m_fValue1);
            CMessageCodec::WriteFloat(cursor, target.m_fValue2);
            CMessageCodec::WriteInt(cursor, target.m_iValue2);
        }
    }
}

bool CCameraTargetListsMessage::DeserializePayload(CReadCursor& cursor)
{
    m_lists.clear();
    m_iValue = CMessageCodec::ReadInt(cursor);
    const int32_t count = CMessageCodec::ReadInt(cursor);
    if (count <= 0)
        return !cursor.failed;
    if (!cursor.CanHold(count, CMessageCodec::SizeOfInt()))
        return false;
    m_lists.resize(static_cast<size_t>(count));
    for (CQBSDKCameraTargetList& list : m_lists)
    {
        const int32_t targets = CMessageCodec::ReadInt(cursor);
        if (targets > 0 && !cursor.CanHold(targets, kCameraTargetSize))
            return false;
        for (int32_t i = 0; i < targets; ++i)
        {
            CQBSDKCameraTarget target;
            target.m_iValue1 = CMessageCodec::ReadInt(cursor);
            target.m_fValue1 = CMessageCodec::ReadFloat(cursor);
            target.m_fValue2 = CMessageCodec::ReadFloat(cursor);
            target.m_iValue2 = CMessageCodec::ReadInt(cursor);
            list.Add(target);
        }
    }
    return !cursor.failed;
}

void CreateOrientDataMessage(CIntfRef<MessageIntf>& message, int32_t id, const OrientationRecord& record)
{
    message = new COrientDataMessage(id, record);
}

void CreateBoardSettingsMessage(CIntfRef<MessageIntf>& message, int32_t id,
                                const std::vector<BoardSettingsRecord>* records)
{
    message = new CBoardSettingsMessage(id, records);
}

void CreateBoardSettingsResponseMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t correlationId,
                                        const std::vector<BoardSettingsRecord>* records)
{
    message = new CBoardSettingsResponseMessage(id, correlationId, records);
}

void CreateEdgeOrientPtsMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value,
                                const EdgePointsRecord* record)
{
    message = new CEdgeOrientPtsMessage(id, value, record);
}

void CreateMulitPointContactMessage(CIntfRef<MessageIntf>& message, int32_t id, const CQBSDKContactList& contacts)
{
    message = new CMulitPointContactMessage(id, contacts);
}

void CreateCameraTargetListsMessage(CIntfRef<MessageIntf>& message, int32_t id, int32_t value,
                                    const std::vector<CQBSDKCameraTargetList>& lists)
{
    message = new CCameraTargetListsMessage(id, value, lists);
}
