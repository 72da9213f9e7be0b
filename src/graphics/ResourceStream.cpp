#include "graphics/ResourceStream.h"

#include "framework/Com.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace
{
constexpr wchar_t kStreamName[] = L"Resource";

class CResourceStream final : public IStream
{
public:
    HRESULT InitFromName(HMODULE module, const wchar_t* name, const wchar_t* type)
    {
        return InitFromResource(module, FindResourceW(module, name, type));
    }

    HRESULT InitFromResource(HMODULE module, HRSRC resource)
    {
        if (!module)
            return E_HANDLE;
        if (!resource)
            return E_INVALIDARG;
        const HGLOBAL loaded = LoadResource(module, resource);
        if (!loaded)
            return E_UNEXPECTED;
        const auto* data = static_cast<const BYTE*>(LockResource(loaded));
        if (!data)
            return E_POINTER;
        m_data = {data, SizeofResource(module, resource)};
        return Revert();
    }

    STDMETHODIMP QueryInterface(REFIID id, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (id != IID_IUnknown && id != IID_ISequentialStream && id != IID_IStream)
            return E_NOINTERFACE;
        *object = static_cast<IStream*>(this);
        AddRef();
        return S_OK;
    }

    STDMETHODIMP_(ULONG) AddRef() override { return ++m_references; }

    STDMETHODIMP_(ULONG) Release() override
    {
        const ULONG remaining = --m_references;
        if (remaining == 0)
            delete this;
        return remaining;
    }

    STDMETHODIMP Read(void* buffer, ULONG count, ULONG* read) override
    {
        const size_t copied = std::min<size_t>(count, m_data.size() - m_position);
        std::copy_n(m_data.begin() + m_position, copied, static_cast<BYTE*>(buffer));
        m_position += copied;
        if (read)
            *read = copied;
        return copied > 0 ? S_OK : S_FALSE;
    }

    STDMETHODIMP Seek(LARGE_INTEGER offset, DWORD origin, ULARGE_INTEGER* newPosition) override
    {
        if (origin > STREAM_SEEK_END)
            return STG_E_INVALIDFUNCTION;
        const LONGLONG size = m_data.size();
        const LONGLONG base = origin == STREAM_SEEK_SET ? 0 : origin == STREAM_SEEK_CUR ? m_position : size;
        if (offset.QuadPart < -base || offset.QuadPart >= size - base)
            return STG_E_INVALIDFUNCTION;
        m_position = static_cast<size_t>(base + offset.QuadPart);
        if (newPosition)
            newPosition->QuadPart = m_position;
        return S_OK;
    }

    STDMETHODIMP Revert() override
    {
        m_position = 0;
        return S_OK;
    }

    STDMETHODIMP Stat(STATSTG* statistics, DWORD flags) override
    {
        if (!statistics)
            return STG_E_INVALIDPOINTER;
        *statistics = {};
        if (!(flags & STATFLAG_NONAME))
        {
            statistics->pwcsName = static_cast<wchar_t*>(CoTaskMemAlloc(sizeof kStreamName));
            if (!statistics->pwcsName)
                return STG_E_INSUFFICIENTMEMORY;
            std::memcpy(statistics->pwcsName, kStreamName, sizeof kStreamName);
        }
        statistics->type = STGTY_STREAM;
        statistics->cbSize.QuadPart = m_data.size();
        GetSystemTimeAsFileTime(&statistics->mtime);
        statistics->ctime = statistics->atime = statistics->mtime;
        return S_OK;
    }

    STDMETHODIMP Write(const void*, ULONG, ULONG*) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP SetSize(ULARGE_INTEGER) override { return STG_E_ACCESSDENIED; }
    STDMETHODIMP CopyTo(IStream*, ULARGE_INTEGER, ULARGE_INTEGER*, ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP Clone(IStream**) override { return E_NOTIMPL; }
    STDMETHODIMP Commit(DWORD) override { return S_OK; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return S_OK; }

private:
    ULONG m_references = 0;
    std::span<const BYTE> m_data;
    size_t m_position = 0;
};
} // namespace

HRESULT CreateResourceStream(HMODULE module, const wchar_t* name, const wchar_t* type, IStream** stream)
{
    CComPtr<CResourceStream> created(new CResourceStream);
    const HRESULT result = created->InitFromName(module, name, type);
    *stream = SUCCEEDED(result) ? created.Detach() : nullptr;
    return result;
}
