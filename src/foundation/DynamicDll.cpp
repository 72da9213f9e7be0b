#include "foundation/DynamicDll.h"

#include "foundation/LibrarySearch.h"

DWORD CDynamicDll::Load(const std::wstring& libraryName)
{
    CModuleHandle module(LoadSystemLibrary(libraryName));
    m_loadError = module ? ERROR_SUCCESS : GetLastError();
    if (module)
    {
        // Reset first: loading the same library again gives the same handle, with one more reference.
        m_module.Reset();
        m_module = std::move(module);
        ResolveEntryPoints();
    }
    return m_loadError;
}

void CDynamicDll::ResolveEntryPoints()
{
    for (const EntryPoint& entryPoint : m_entryPoints)
        *entryPoint.address = GetProcAddress(m_module, entryPoint.name);
}
