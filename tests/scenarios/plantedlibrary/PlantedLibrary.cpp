// Copied beside a program under a system library's name: when it is loaded, it leaves "NAME.loaded" beside itself. It
// exports what the client imports from msimg32.dll, so that the client can bind to it, and does nothing.
namespace
{

void LeaveMark(HINSTANCE self)
{
    wchar_t path[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(self, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return;
    const std::wstring mark = std::wstring(path, length) + L".loaded";
    const HANDLE file =
        CreateFileW(mark.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

} // namespace

extern "C" BOOL WINAPI PlantedAlphaBlend(HDC, int, int, int, int, HDC, int, int, int, int, BLENDFUNCTION)
{
    return FALSE;
}

extern "C" BOOL WINAPI PlantedGradientFill(HDC, TRIVERTEX*, ULONG, void*, ULONG, ULONG)
{
    return FALSE;
}

extern "C" BOOL WINAPI PlantedTransparentBlt(HDC, int, int, int, int, HDC, int, int, int, int, UINT)
{
    return FALSE;
}

BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH)
        LeaveMark(self);
    return TRUE;
}
