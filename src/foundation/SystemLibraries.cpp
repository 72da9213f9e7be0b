#include "foundation/SystemLibraries.h"

const CAdvapi32Dll& GetAdvapi32Dll()
{
    static CAdvapi32Dll library;
    return library;
}

const CUxthemeDll& GetUxthemeDll()
{
    static CUxthemeDll library;
    return library;
}
