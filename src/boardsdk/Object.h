// The reference-counted base of every board bus object, and the pointer that holds one reference.
//
// Every bus interface has ObjectIntf as virtual base, so an object that implements several has one count. Objects are
// released, never deleted: the last Release deletes. Counts may change on any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <utility>

class ObjectIntf
{
public:
    ObjectIntf() = default;
    ObjectIntf(const ObjectIntf&) = delete;
    ObjectIntf& operator=(const ObjectIntf&) = delete;
    virtual ~ObjectIntf() = default;

    virtual void AddRef() { m_iRefCount.fetch_add(1, std::memory_order_relaxed); }
    virtual void Release()
    {
        if (m_iRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1 < 1)
            delete this;
    }

private:
    std::atomic<int32_t> m_iRefCount{0};
};

// Holds one reference to an ObjectIntf-derived object; null when empty.
template <class T>
class CIntfRef
{
public:
    CIntfRef() = default;
    CIntfRef(T* object) : m_pObject(object) // NOLINT: implicit, as a raw pointer is handed over everywhere.
    {
        if (m_pObject)
            m_pObject->AddRef();
    }
    CIntfRef(const CIntfRef& other) : CIntfRef(other.m_pObject) {}
    template <class U>
    CIntfRef(const CIntfRef<U>& other) : CIntfRef(other.Get())
    {
    }
    CIntfRef(CIntfRef&& other) noexcept : m_pObject(std::exchange(other.m_pObject, nullptr)) {}
    CIntfRef& operator=(CIntfRef other) noexcept
    {
        std::swap(m_pObject, other.m_pObject);
        return *this;
    }
    ~CIntfRef() { Reset(); }

    void Reset()
    {
        if (T* object = std::exchange(m_pObject, nullptr))
            object->Release();
    }

    T* Get() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    explicit operator bool() const { return m_pObject != nullptr; }
    bool operator==(const CIntfRef& other) const { return m_pObject == other.m_pObject; }
    bool operator==(const T* other) const { return m_pObject == other; }

private:
    T* m_pObject = nullptr;
};

// A new object of the given class, held from the start.
template <class T, class... Args>
CIntfRef<T> MakeIntf(Args&&... args)
{
    return CIntfRef<T>(new T(std::forward<Args>(args)...));
}
