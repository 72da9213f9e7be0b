// Scoped owners for COM: interface pointers, strings, variants and a thread's apartment.
#pragma once

#include "framework/Handles.h"

// Holds one reference to anything with AddRef and Release.
template <class T>
class CComPtr
{
public:
    CComPtr() = default;

    // Takes a reference of its own; see Adopt.
    CComPtr(T* pointer) : m_pointer(pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_pointer) {}
    CComPtr(CComPtr&& other) noexcept : m_pointer(other.Detach()) {}
    template <class Derived>
    requires std::is_convertible_v<Derived*, T*> CComPtr(const CComPtr<Derived>& other) : CComPtr(other.Get()) {}
    CComPtr& operator=(CComPtr other) noexcept
    {
        std::swap(m_pointer, other.m_pointer);
        return *this;
    }
    ~CComPtr() { Reset(); }

    // Takes over the caller's reference.
    static CComPtr Adopt(T* pointer)
    {
        CComPtr owner;
        owner.m_pointer = pointer;
        return owner;
    }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    operator T*() const { return m_pointer; }

    void Reset()
    {
        if (T* pointer = Detach())
            pointer->Release();
    }
    [[nodiscard]] T* Detach() { return std::exchange(m_pointer, nullptr); }

    // Releases the object and returns the address for a call that hands out a new reference.
    T** Put()
    {
        Reset();
        return &m_pointer;
    }
    void** PutVoid() { return reinterpret_cast<void**>(Put()); }

    HRESULT CoCreateInstance(REFCLSID classId, REFIID interfaceId = __uuidof(T))
    {
        return ::CoCreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, PutVoid());
    }

    // Another interface of the object; null when there is no object or it lacks the interface.
    template <class Other>
    CComPtr<Other> As(REFIID interfaceId = __uuidof(Other)) const
    {
        CComPtr<Other> other;
        if (m_pointer)
            m_pointer->QueryInterface(interfaceId, other.PutVoid());
        return other;
    }

private:
    T* m_pointer = nullptr;
};

using CBstr = CScopedHandle<BSTR, ::SysFreeString>;

template <class T>
using CTaskMemory = CScopedHandle<T*, ::CoTaskMemFree>;

struct CVariant : VARIANT
{
    CVariant() { ::VariantInit(this); }
    CVariant(const CVariant&) = delete;
    CVariant& operator=(const CVariant&) = delete;
    ~CVariant() { ::VariantClear(this); }
};

// Keeps COM initialised on the calling thread.
class CComApartment
{
public:
    explicit CComApartment(DWORD model = COINIT_APARTMENTTHREADED) : m_result(::CoInitializeEx(nullptr, model)) {}
    CComApartment(const CComApartment&) = delete;
    CComApartment& operator=(const CComApartment&) = delete;
    ~CComApartment()
    {
        if (SUCCEEDED(m_result))
            ::CoUninitialize();
    }

    HRESULT GetResult() const { return m_result; }

private:
    HRESULT m_result;
};
