#include "framework/Wnd.h"

#include "framework/Callback.h"
#include "framework/ToolTipCtrl.h"
#include "framework/WinApp.h"

#include <ranges>

namespace
{
constexpr wchar_t kPlainClass[] = L"CorvaneWindow";

// Window properties. The previous procedure stays until the window's last message, the object may leave earlier.
constexpr wchar_t kObjectProperty[] = L"Corvane.Object";
constexpr wchar_t kProcedureProperty[] = L"Corvane.Procedure";

constexpr UINT kAcceleratorCode = 1;
constexpr LRESULT kRefuseCreation = -1;

// The object that waits for the next window to be created.
thread_local CWnd* t_creating = nullptr;
thread_local int t_handlingDepth = 0;

LRESULT CallPreviousProcedure(const MSG& message)
{
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropW(message.hwnd, kProcedureProperty));
    return previous ? ::CallWindowProcW(previous, message.hwnd, message.message, message.wParam, message.lParam) : 0;
}

bool IsInputMethodWindow(HWND window)
{
    return (::GetClassLongW(window, GCL_STYLE) & CS_IME) || CWindow(window).GetWindowClass() == L"IME";
}

void Destruct(CWnd* window)
{
    void* memory = dynamic_cast<void*>(window);
    window->~CWnd();
    ::operator delete(memory);
}

// A tip stands for the pointer over a window that the person is using; once another window has the activation, the
// pointer no longer works there, yet the tip would stay until the pointer moved.
bool LosesTheActivation(HWND window, UINT message, WPARAM wParam)
{
    return message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && !(::GetWindowLongW(window, GWL_STYLE) & WS_CHILD);
}

std::optional<LRESULT> OpenHelp()
{
    CWinApp* application = CWinApp::Get();
    if (!application)
        return std::nullopt;
    application->OnHelp();
    return TRUE;
}
} // namespace

const wchar_t* RegisterWindowClass(const wchar_t* name, UINT style, HCURSOR cursor, HBRUSH background, HICON icon)
{
    const HINSTANCE module = GetProgramModule();
    WNDCLASSW description{};
    if (!::GetClassInfoW(module, name, &description))
    {
        description = {style, ::DefWindowProcW, 0, 0, module, icon, cursor, background, nullptr, name};
        ::RegisterClassW(&description);
    }
    return name;
}

// Lifetime

thread_local CWnd::Activation* CWnd::s_innermost = nullptr;

CWnd::Activation::Activation(CWnd& window, UINT message, WPARAM wParam, LPARAM lParam)
    : m_window(&window), m_message{window.m_hWnd, message, wParam, lParam, 0, {}},
      m_outer(std::exchange(s_innermost, this))
{
}

CWnd::Activation::~Activation()
{
    s_innermost = m_outer;
    for (CWnd* window : m_deleted)
        Destruct(window);
}

LRESULT CWnd::Activation::RunDefault()
{
    if (!m_defaultResult)
        m_defaultResult = m_message.message == WM_NULL ? 0 : CallPreviousProcedure(m_message);
    return *m_defaultResult;
}

CWnd::~CWnd()
{
    for (Activation* activation = s_innermost; activation; activation = activation->m_outer)
    {
        if (activation->m_window == this)
            activation->m_window = nullptr;
    }

    const HWND window = m_destroying ? nullptr : m_hWnd;
    Detach();
    if (window)
        ::DestroyWindow(window);
}

void CWnd::DestroyAndDelete(CWnd* window, std::size_t size)
{
    // Member windows are told by their address, as they may have lost their handles already.
    const auto start = reinterpret_cast<std::uintptr_t>(dynamic_cast<void*>(window));
    Activation* outermost = nullptr;
    for (Activation* activation = s_innermost; activation; activation = activation->m_outer)
    {
        const bool isPart = reinterpret_cast<std::uintptr_t>(activation->m_window) - start < size;
        if (isPart || window->IsSelfOrChild(activation->m_message.hwnd))
            outermost = activation;
    }

    window->m_lifetime.reset();
    window->DestroyWindow();
    if (outermost)
        outermost->m_deleted.push_back(window);
    else
        Destruct(window);
}

bool CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const std::wstring& title, DWORD style, const CRect& rect,
                    CWindow parent, UINT id)
{
    const HMENU childId = style & WS_CHILD ? reinterpret_cast<HMENU>(UINT_PTR{id}) : nullptr;
    return CreateWith([&] {
        ::CreateWindowExW(exStyle, className ? className : RegisterWindowClass(kPlainClass), title.c_str(), style,
                          rect.left, rect.top, rect.Width(), rect.Height(), parent, childId, GetProgramModule(),
                          nullptr);
    });
}

bool CWnd::CreateChild(CWindow parent, DWORD style, const CRect& rect, UINT id)
{
    return CreateEx(0, nullptr, {}, style | WS_CHILD, rect, parent, id);
}

bool CWnd::CreateWith(const std::function<void()>& create)
{
    if (m_hWnd)
        return false;

    const Activation activation(*this);
    const CHookHandle hook(::SetWindowsHookExW(WH_CBT, CreationHook, nullptr, ::GetCurrentThreadId()));
    const CScopeExit restore([outer = std::exchange(t_creating, this)] { t_creating = outer; });
    create();
    if (!activation.IsAlive())
        return false;

    // A creation that fails early does not send WM_NCDESTROY.
    if (!IsWindow())
        Detach();
    return m_hWnd != nullptr;
}

LRESULT CALLBACK CWnd::CreationHook(int code, WPARAM wParam, LPARAM lParam)
{
    const auto window = reinterpret_cast<HWND>(wParam);
    if (code == HCBT_CREATEWND && t_creating && !IsInputMethodWindow(window))
        std::exchange(t_creating, nullptr)->Attach(window);
    return ::CallNextHookEx(nullptr, code, wParam, lParam);
}

bool CWnd::SubclassWindow(HWND window)
{
    if (m_hWnd || ::GetWindowThreadProcessId(window, nullptr) != ::GetCurrentThreadId() || FromHandle(window))
        return false;
    Attach(window);
    OnSubclassed();
    return true;
}

void CWnd::Attach(HWND window)
{
    m_hWnd = window;
    ::SetPropW(window, kObjectProperty, this);
    const LONG_PTR previous = ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProc));
    ::SetPropW(window, kProcedureProperty, reinterpret_cast<HANDLE>(previous));
}

void CWnd::Detach()
{
    if (m_hWnd)
        ::RemovePropW(m_hWnd, kObjectProperty);
    m_hWnd = nullptr;
    m_destroying = false;
}

void CWnd::DestroyWindow()
{
    if (m_hWnd && !m_destroying)
        ::DestroyWindow(m_hWnd);
}

CWnd* CWnd::FromHandle(HWND window)
{
    // The windows of another running client carry the same property.
    DWORD process = 0;
    if (!window || !::GetWindowThreadProcessId(window, &process) || process != ::GetCurrentProcessId())
        return nullptr;
    return static_cast<CWnd*>(::GetPropW(window, kObjectProperty));
}

// Dispatch

int CWnd::GetHandlingDepth()
{
    return t_handlingDepth;
}

LRESULT CALLBACK CWnd::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    const CScopeExit forget([=] {
        if (message == WM_NCDESTROY)
            ::RemovePropW(window, kProcedureProperty);
    });
    auto* object = static_cast<CWnd*>(::GetPropW(window, kObjectProperty));
    if (!object)
        return CallPreviousProcedure({window, message, wParam, lParam, 0, {}});

    Activation activation(*object, message, wParam, lParam);
    const bool isEnding = message == WM_DESTROY || message == WM_NCDESTROY;
    if (isEnding)
        object->m_destroying = true;
    if (message == WM_CREATE && activation.RunDefault() == kRefuseCreation)
        return kRefuseCreation;
    if (LosesTheActivation(window, message, wParam))
        PopToolTipsOf(window);

    LRESULT result = 0;
    ++t_handlingDepth;
    const CScopeExit handled([] { --t_handlingDepth; });
    if (activation.IsAlive() && !GuardCallback([&] { result = object->WindowProc(message, wParam, lParam); }))
    {
        // Default processing validates the window, or a failing WM_PAINT would come again for ever.
        if (message == WM_PAINT)
            activation.RunDefault();
        result = message == WM_CREATE ? kRefuseCreation : 0;
    }

    if (isEnding)
        activation.RunDefault();
    if (message == WM_NCDESTROY && activation.IsAlive())
        object->Detach();
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    Activation& activation = *FindActivation();
    Answer answer = CallRow(Route::Message, message, 0, wParam, lParam);
    if (answer == 0 && MessageArguments::IsCtlColor(message))
        answer.reset();
    if (!answer && activation.IsAlive())
        answer = RouteByContent(message, wParam, lParam);
    return answer ? *answer : activation.RunDefault();
}

CWnd::Answer CWnd::RouteByContent(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_COMMAND: {
        const auto control = reinterpret_cast<HWND>(lParam);
        const UINT code = !control && HIWORD(wParam) == kAcceleratorCode ? BN_CLICKED : HIWORD(wParam);
        const UINT id = LOWORD(wParam);
        const Answer answer = RouteFromControl(control, Route::ReflectedCommand, Route::Command, code, id);
        return !answer && id == kHelpCommand ? OpenHelp() : answer;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (!header)
            return std::nullopt;
        return RouteFromControl(header->hwndFrom, Route::ReflectedNotify, Route::Notify, header->code, header->idFrom);
    }
    case WM_HELP:
        return GetStyle() & WS_CHILD ? std::nullopt : OpenHelp();
    default:
        return ReflectOwnerDrawing(message, wParam, lParam);
    }
}

CWnd::Answer CWnd::RouteFromControl(HWND control, Route reflected, Route own, UINT code, UINT id)
{
    const Activation& activation = *FindActivation();
    const MSG& message = activation.m_message;

    // A control may pass its notifications on to windows further up; only the parent reflects them.
    CWnd* sender = FromHandle(control);
    if (const SharedCall call = sender && sender->GetParent() == m_hWnd ? sender->FindRow(reflected, code) : nullptr)
    {
        const Activation senderActivation(*sender);
        if (const Answer answer = (*call)(message.wParam, message.lParam))
            return answer;
    }
    if (!activation.IsAlive() || !m_hWnd)
        return 0;
    return CallRow(own, code, id, message.wParam, message.lParam);
}

CWnd::Answer CWnd::ReflectOwnerDrawing(UINT message, WPARAM wParam, LPARAM lParam)
{
    const auto reflect = [](HWND window, auto operation, auto& item) -> Answer {
        CWnd* control = FromHandle(window);
        if (!control)
            return std::nullopt;
        const Activation activation(*control);
        (control->*operation)(item);
        return TRUE;
    };

    if (message == WM_DRAWITEM)
    {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
        return item.CtlType == ODT_MENU ? std::nullopt : reflect(item.hwndItem, &CWnd::DrawItem, item);
    }
    if (message == WM_MEASUREITEM)
    {
        auto& item = *reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
        return item.CtlType == ODT_MENU ? std::nullopt : reflect(GetDlgItem(item.CtlID), &CWnd::MeasureItem, item);
    }
    if (message == WM_DELETEITEM)
    {
        const auto& item = *reinterpret_cast<const DELETEITEMSTRUCT*>(lParam);
        return reflect(item.hwndItem, &CWnd::OnItemDeleted, item);
    }
    if (CWnd* control = MessageArguments::IsCtlColor(message) ? FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr)
    {
        if (const HBRUSH brush = control->CtlColor(reinterpret_cast<HDC>(wParam)))
            return ToMessageValue(brush);
    }
    return std::nullopt;
}

void CWnd::AddRow(const Key& key, Call call)
{
    m_rows.push_back({key, std::make_shared<const Call>(std::move(call))});
}

CWnd::SharedCall CWnd::FindRow(Route route, UINT code, UINT id) const
{
    for (const auto& [key, call] : m_rows | std::views::reverse)
    {
        if (key.route == route && key.code == code && id >= key.firstId && id <= key.lastId)
            return call;
    }
    return nullptr;
}

// Empty when there is no row.
CWnd::Answer CWnd::CallRow(Route route, UINT code, UINT id, WPARAM wParam, LPARAM lParam)
{
    const SharedCall call = FindRow(route, code, id);
    if (!call)
        return std::nullopt;
    const Activation& activation = *FindActivation();
    const Answer answer = (*call)(wParam, lParam);
    return answer.value_or(activation.m_defaultResult.value_or(0));
}

CWnd::Activation* CWnd::FindActivation() const
{
    Activation* activation = s_innermost;
    while (activation && activation->m_window != this)
        activation = activation->m_outer;
    return activation;
}

LRESULT CWnd::Default()
{
    Activation* activation = FindActivation();
    return activation ? activation->RunDefault() : 0;
}

bool CWnd::PreTranslateMessage(MSG&)
{
    return false;
}

bool CWnd::WalkPreTranslateTree(HWND last, MSG& message)
{
    for (HWND window = message.hwnd; window; window = window == last ? nullptr : ::GetParent(window))
    {
        CWnd* object = FromHandle(window);
        if (!object)
            continue;

        bool consumed = false;
        const Activation activation(*object);
        GuardCallback([&] { consumed = object->PreTranslateMessage(message); });
        if (consumed || !::IsWindow(message.hwnd))
            return true;
    }
    return false;
}
