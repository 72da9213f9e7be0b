#include "foundation/StreamBase.h"

STDMETHODIMP CStreamBase::QueryInterface(REFIID interfaceId, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (interfaceId != __uuidof(IUnknown) && interfaceId != __uuidof(IStream))
        return E_NOINTERFACE;

    *object = static_cast<IStream*>(this);
    AddRef();
    return S_OK;
}

STDMETHODIMP_(ULONG) CStreamBase::Release()
{
    const ULONG remaining = --m_references;
    if (remaining == 0)
        delete this;
    return remaining;
}
