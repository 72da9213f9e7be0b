#include "libSecureSockets/OverlappedThread.h"

#include "foundation/Log.h"
#include "libSecureSockets/SocketCrypto.h"

namespace libSecureSockets
{

COverlappedThread::COverlappedThread(IODirection direction, std::size_t capacity)
    : CThread(direction == IODirection::Send ? "CSendOverlappedThread" : "CRecvOverlappedThread"),
      m_direction(direction), m_capacity(capacity)
{
}

COverlappedThread::~COverlappedThread()
{
    for (const auto& slot : GetSlots())
        slot->MarkDead();
    m_stopping = true;
    m_update.Set();
    WaitForExit(INFINITE);
}

bool COverlappedThread::AddSlot(std::shared_ptr<COverlappedSlot> slot)
{
    const std::lock_guard lock(m_mutex);
    if (m_slots.size() == m_capacity)
        return false;
    m_slots.push_back(std::move(slot));
    m_update.Set();
    return true;
}

bool COverlappedThread::MarkConnectionDead(const CSocketConnection& connection)
{
    const std::lock_guard lock(m_mutex);
    const auto slot = std::ranges::find_if(m_slots, [&](const auto& each) { return each->Serves(connection); });
    if (slot == m_slots.end())
        return false;
    (*slot)->MarkDead();
    return true;
}

void COverlappedThread::Run()
{
    const bool usesCom = SUCCEEDED(::CoInitialize(nullptr));
    do
    {
        ServeSlots();
    } while (WaitForWork() && !m_stopping);

    for (const auto& slot : GetSlots())
        DropSlot(slot);
    ReleaseSSLThreadState();
    if (usesCom)
        ::CoUninitialize();
}

COverlappedThread::Slots COverlappedThread::GetSlots() const
{
    const std::lock_guard lock(m_mutex);
    return m_slots;
}

void COverlappedThread::ServeSlots()
{
    for (const auto& slot : GetSlots())
    {
        // Serve can swallow the signal of a MarkDead that comes meanwhile, hence the second look.
        if (slot->IsDead() || !slot->Serve() || slot->IsDead())
            DropSlot(slot);
    }
}

bool COverlappedThread::WaitForWork() const
{
    std::vector<WSAEVENT> events{m_update.GetHandle()};
    for (const auto& slot : GetSlots())
        events.push_back(slot->GetEvent().GetHandle());
    if (::WSAWaitForMultipleEvents(events.size(), events.data(), FALSE, WSA_INFINITE, FALSE) != WSA_WAIT_FAILED)
        return true;

    LogError(L"WSAWaitForMultipleEvents() failed in %s message thread. (error %i).",
             m_direction == IODirection::Send ? L"send" : L"receive", ::WSAGetLastError());
    return false;
}

void COverlappedThread::DropSlot(const std::shared_ptr<COverlappedSlot>& slot)
{
    slot->Drop();
    const std::lock_guard lock(m_mutex);
    std::erase(m_slots, slot);
}

} // namespace libSecureSockets
