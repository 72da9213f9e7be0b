// A library that is loaded at run time because some versions of Windows lack it, or lack some of its functions.
// A subclass declares one CDllFunction member for each function and calls Load in its constructor.
#pragma once

#include "framework/Handles.h"

#include <string>
#include <vector>

class CDynamicDll
{
public:
    CDynamicDll(const CDynamicDll&) = delete;
    CDynamicDll& operator=(const CDynamicDll&) = delete;
    virtual ~CDynamicDll() = default;

    // Binds the functions to this library in place of the previous one, which stays if the load fails. Returns a Win32
    // error code. No other thread may be calling the functions meanwhile.
    DWORD Load(const std::wstring& libraryName);
    DWORD GetLoadError() const { return m_loadError; }

protected:
    CDynamicDll() = default;

private:
    template <class FunctionPointer>
    friend class CDllFunction;

    struct EntryPoint
    {
        const char* name;
        FARPROC* address;
    };

    void ResolveEntryPoints();

    CModuleHandle m_module;
    DWORD m_loadError = ERROR_SUCCESS;
    std::vector<EntryPoint> m_entryPoints;
};

template <class FunctionPointer>
class CDllFunction;

// Is called like the function itself, and gives a fixed result while the library or the function is missing.
template <class Result, class... Args>
class CDllFunction<Result(WINAPI*)(Args...)>
{
public:
    CDllFunction(CDynamicDll& library, const char* name, Result resultWhenMissing = {})
        : m_resultWhenMissing(resultWhenMissing)
    {
        library.m_entryPoints.push_back({name, &m_address});
    }
    CDllFunction(const CDllFunction&) = delete;
    CDllFunction& operator=(const CDllFunction&) = delete;

    Result operator()(Args... args) const
    {
        const auto function = reinterpret_cast<Result(WINAPI*)(Args...)>(reinterpret_cast<void*>(m_address));
        return function ? function(args...) : m_resultWhenMissing;
    }

private:
    FARPROC m_address = nullptr;
    Result m_resultWhenMissing;
};
