// Scoped owners of Windows handles. Each converts to its handle, so it is passed straight to the API:
//
//     CHandle file(::CreateFileW(...));
//     if (file)
//         ::ReadFile(file, ...);
#pragma once

#include "framework/Win32.h"

#include <type_traits>
#include <utility>

// Owns a handle and gives it to `Close` in the end. INVALID_HANDLE_VALUE is held as null, so there is one test for
// failure.
template <class Handle, auto Close>
class CScopedHandle
{
public:
    CScopedHandle() = default;
    explicit CScopedHandle(Handle handle) { Reset(handle); }
    CScopedHandle(CScopedHandle&& other) noexcept : m_handle(other.Release()) {}
    CScopedHandle& operator=(CScopedHandle&& other) noexcept
    {
        Reset(other.Release());
        return *this;
    }
    ~CScopedHandle() { Reset(); }

    Handle Get() const { return m_handle; }
    operator Handle() const { return m_handle; }

    // Gives up ownership.
    [[nodiscard]] Handle Release() { return std::exchange(m_handle, Handle{}); }

    void Reset(Handle handle = Handle{})
    {
        if constexpr (std::is_same_v<Handle, HANDLE>)
        {
            if (handle == INVALID_HANDLE_VALUE)
                handle = nullptr;
        }
        const Handle previous = std::exchange(m_handle, handle);
        if (previous && previous != handle)
            Close(previous);
    }

    // Closes the handle and returns the address for a call that hands out a new one.
    Handle* Put()
    {
        Reset();
        return &m_handle;
    }

private:
    Handle m_handle{};
};

using CHandle = CScopedHandle<HANDLE, ::CloseHandle>;
using CFindHandle = CScopedHandle<HANDLE, ::FindClose>;
using CKeyHandle = CScopedHandle<HKEY, ::RegCloseKey>;
using CModuleHandle = CScopedHandle<HMODULE, ::FreeLibrary>;
using CHookHandle = CScopedHandle<HHOOK, ::UnhookWindowsHookEx>;
using CIconHandle = CScopedHandle<HICON, ::DestroyIcon>; // Not for shared icons (LoadIcon, LR_SHARED).
using CCursorHandle = CScopedHandle<HCURSOR, ::DestroyCursor>;
using CAcceleratorHandle = CScopedHandle<HACCEL, ::DestroyAcceleratorTable>;
using CGlobalMemory = CScopedHandle<HGLOBAL, ::GlobalFree>;

template <class T>
using CLocalMemory = CScopedHandle<T*, ::LocalFree>;

// An exported function as a pointer of the given type; null when the module is null or lacks it.
template <class FunctionPointer>
FunctionPointer GetExport(HMODULE module, const char* name)
{
    const FARPROC address = module ? ::GetProcAddress(module, name) : nullptr;
    return reinterpret_cast<FunctionPointer>(reinterpret_cast<void*>(address));
}

// Runs a clean-up step when the scope is left, for what has no owner class of its own.
template <class Action>
class CScopeExit
{
public:
    explicit CScopeExit(Action action) : m_action(std::move(action)) {}
    CScopeExit(const CScopeExit&) = delete;
    CScopeExit& operator=(const CScopeExit&) = delete;
    ~CScopeExit() { m_action(); }

private:
    Action m_action;
};
