// The base of every window class: an object that owns one window and receives its messages through a table, which
// the constructor fills. See docs/framework.md. An object is used only on the thread that created its window.
//
//     CMeter::CMeter()
//     {
//         On<WM_PAINT>(&CMeter::OnPaint);                  // void OnPaint()
//         On<WM_LBUTTONUP>(&CMeter::OnLButtonUp);          // void OnLButtonUp(UINT keys, CPoint point)
//         OnCommand(IDC_RESET, BN_CLICKED, &CMeter::OnReset);
//     }
#pragma once

#include "framework/MessageArguments.h"
#include "framework/Window.h"

#include <climits>
#include <functional>
#include <memory>
#include <new>
#include <optional>
#include <vector>

// Registers a window class for use with CWnd::CreateEx, unless one of that name exists. Returns the name.
const wchar_t* RegisterWindowClass(const wchar_t* name, UINT style = CS_DBLCLKS,
                                   HCURSOR cursor = ::LoadCursorW(nullptr, IDC_ARROW), HBRUSH background = nullptr,
                                   HICON icon = nullptr);

class CWnd : public CWindow
{
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    // Destroys the window, but no handler can run any more. That matters only to an object which is neither held by a
    // unique_ptr nor a child of a window destroyed before it: call DestroyWindow on such an object first.
    virtual ~CWnd();

    // Deleting an object (unique_ptr::reset) first destroys its window, so the WM_DESTROY handler meets a whole object.
    // When a handler or the modal loop of the object or of one of its children is running, the destructor is put off
    // until that has returned: a handler may go on using its members, with a null window handle.
    // (Inlined, or the compiler takes it for a plain release and warns where CWnd is not the first base.)
    [[gnu::always_inline]] static void operator delete(CWnd* window, std::destroying_delete_t, std::size_t size)
    {
        DestroyAndDelete(window, size);
    }
    static void operator delete(void* memory) { ::operator delete(memory); }
    static void* operator new(std::size_t size) { return ::operator new(size); }

    // A null class name gives a plain window with the arrow cursor, double clicks and no background.
    // `parent` is the owner of a top-level window; `id` counts only for a child.
    bool CreateEx(DWORD exStyle, const wchar_t* className, const std::wstring& title, DWORD style, const CRect& rect,
                  CWindow parent, UINT id = 0);
    bool CreateChild(CWindow parent, DWORD style = WS_VISIBLE, const CRect& rect = {}, UINT id = 0);

    // Takes over an existing window of this thread, which no other object may own.
    bool SubclassWindow(HWND window);
    bool SubclassDlgItem(int id, CWindow parent) { return SubclassWindow(parent.GetDlgItem(id)); }

    // The object may create another window afterwards.
    void DestroyWindow();

    // The object that owns a window of this process, or null.
    static CWnd* FromHandle(HWND window);

    // For code that is not called by a handler of this object (an observer, a timer mix-in) and calls something that
    // may delete it: `const auto watch = Watch(); ...; if (watch.expired()) return;`
    std::weak_ptr<const void> Watch() const { return m_lifetime; }

    // Sees the queued messages of this window and of the windows below it before they are dispatched, in modal
    // loops too. True consumes the message.
    virtual bool PreTranslateMessage(MSG& message);

    // Offers a message to its window and then to each parent or owner, up to and including `last`.
    static bool WalkPreTranslateTree(HWND last, MSG& message);

    // How many messages this thread's windows are handling, one inside the other. Code that must tell what it does
    // itself from what a message dispatched meanwhile does, such as a click that a wait lets through, compares it.
    static int GetHandlingDepth();

protected:
    // Rows of the table. A handler is a member function or a lambda, and takes all of its parameters or none. It
    // replaces default processing (see Default); its result, if any, is the message's. A later row hides an earlier
    // one, so a derived class's handler replaces its base's and calls it by name where it wants both.

    // MessageArguments.h lists the parameters for each message.
    template <UINT Message, class Handler>
    void On(Handler handler)
    {
        AddRow({Route::Message, Message}, Adapt<MessageArguments::Unpack<Message>, Message>(handler));
    }

    // Registered and private messages: (WPARAM, LPARAM).
    template <class Handler>
    void OnMessage(UINT message, Handler handler)
    {
        AddRow({Route::Message, message}, Adapt<MessageArguments::Raw>(handler));
    }

    // All WM_CTLCOLOR messages: HBRUSH (CDC, HWND control). A null brush means the default colours.
    template <class Handler>
    void OnControlColors(Handler handler)
    {
        for (UINT message = WM_CTLCOLORMSGBOX; message <= WM_CTLCOLORSTATIC; ++message)
            AddRow({Route::Message, message}, Adapt<MessageArguments::Unpack<WM_CTLCOLORSTATIC>>(handler));
    }

    // Commands: (UINT id). Without a code: a click, a menu item or an accelerator.
    template <class Handler>
    void OnCommand(UINT id, UINT code, Handler handler)
    {
        AddRow({Route::Command, code, id, id}, Adapt<MessageArguments::CommandId>(handler));
    }
    template <class Handler>
    void OnCommand(UINT id, Handler handler)
    {
        OnCommandRange(id, id, handler);
    }
    template <class Handler>
    void OnCommandRange(UINT firstId, UINT lastId, Handler handler)
    {
        AddRow({Route::Command, BN_CLICKED, firstId, lastId}, Adapt<MessageArguments::CommandId>(handler));
    }

    // WM_NOTIFY: a reference to the notification's structure, such as (NMHDR&) or (const NMLISTVIEW&).
    template <class Handler>
    void OnNotify(UINT id, UINT code, Handler handler)
    {
        AddRow({Route::Notify, code, id, id}, Adapt<MessageArguments::Notification>(handler));
    }
    template <class Handler>
    void OnNotify(UINT code, Handler handler)
    {
        AddRow({Route::Notify, code}, Adapt<MessageArguments::Notification>(handler));
    }

    // A control's own commands and notifications, which it sees before its parent (a CWnd) does. After a void
    // handler the parent gets them too; a handler with a result answers in the parent's place.
    template <class Handler>
    void OnReflectedCommand(UINT code, Handler handler)
    {
        AddRow({Route::ReflectedCommand, code}, Adapt<MessageArguments::CommandId>(handler));
    }
    template <class Handler>
    void OnReflectedNotify(UINT code, Handler handler)
    {
        AddRow({Route::ReflectedNotify, code}, Adapt<MessageArguments::Notification>(handler));
    }

    // What the window would do with the current message if it had no row. It runs at most once for a message; later
    // calls repeat its result. It runs by itself before a WM_CREATE handler and after a WM_DESTROY handler.
    LRESULT Default();

    // Every message passes here on its way to the table.
    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);

    // Called when SubclassWindow has taken over a window, whose WM_CREATE is long past.
    virtual void OnSubclassed() {}

    // Reflected to a control when its parent has no row for the message. A fixed-height list in a dialog template is
    // measured before it is bound, so MeasureItem does not reach it.
    virtual void DrawItem(const DRAWITEMSTRUCT&) {}
    virtual void MeasureItem(MEASUREITEMSTRUCT&) {}
    virtual void OnItemDeleted(const DELETEITEMSTRUCT&) {}
    virtual HBRUSH CtlColor(CDC) { return nullptr; }

    // Runs `create`, and makes the first window that it creates this object's from its very first message on.
    bool CreateWith(const std::function<void()>& create);

    // Marks an object as being at work, so that deleting it waits for the end of the scope.
    class Activation
    {
    public:
        explicit Activation(CWnd& window, UINT message = WM_NULL, WPARAM wParam = 0, LPARAM lParam = 0);
        Activation(const Activation&) = delete;
        Activation& operator=(const Activation&) = delete;
        ~Activation();

        // False once the object, not being held by a pointer, has been destructed all the same.
        bool IsAlive() const { return m_window != nullptr; }

    private:
        friend class CWnd;
        LRESULT RunDefault();

        CWnd* m_window;
        MSG m_message;
        Activation* m_outer;
        std::optional<LRESULT> m_defaultResult;
        std::vector<CWnd*> m_deleted;
    };

private:
    enum class Route
    {
        Message,
        Command,
        Notify,
        ReflectedCommand,
        ReflectedNotify
    };
    struct Key
    {
        Route route;
        UINT code;
        UINT firstId = 0;
        UINT lastId = UINT_MAX;
    };
    using Answer = std::optional<LRESULT>; // Empty from a void handler.
    using Call = std::function<Answer(WPARAM, LPARAM)>;
    using SharedCall = std::shared_ptr<const Call>; // Outlives the table while it runs.
    struct Row
    {
        Key key;
        SharedCall call;
    };

    template <class Class, class Function>
    auto BindToThis(Function Class::*member)
    {
        return std::bind_front(member, static_cast<Class*>(this));
    }
    template <class Lambda>
    Lambda BindToThis(Lambda lambda)
    {
        return lambda;
    }

    template <UINT Message, class Function, class... Arguments>
    static Answer Invoke(const Function& function, Arguments&... arguments)
    {
        if constexpr (std::is_invocable_v<const Function&, Arguments&...>)
        {
            using Result = std::invoke_result_t<const Function&, Arguments&...>;
            static_assert(Message != WM_CREATE || !std::is_same_v<Result, bool>, "WM_CREATE is answered with 0 or -1");
            if constexpr (std::is_void_v<Result>)
            {
                function(arguments...);
                return std::nullopt;
            }
            else
                return ToMessageValue(function(arguments...));
        }
        else
        {
            static_assert(std::is_invocable_v<const Function&>, "The handler's parameters do not fit the message");
            return Invoke<Message>(function);
        }
    }

    template <auto Unpack, UINT Message = WM_NULL, class Handler>
    Call Adapt(Handler handler)
    {
        return [function = BindToThis(handler)](WPARAM wParam, LPARAM lParam) {
            auto arguments = Unpack(wParam, lParam);
            return std::apply([&](auto&... each) { return Invoke<Message>(function, each...); }, arguments);
        };
    }

    void AddRow(const Key& key, Call call);
    SharedCall FindRow(Route route, UINT code, UINT id = 0) const;
    Answer CallRow(Route route, UINT code, UINT id, WPARAM wParam, LPARAM lParam);
    Answer RouteFromControl(HWND control, Route reflected, Route own, UINT code, UINT id);
    Answer RouteByContent(UINT message, WPARAM wParam, LPARAM lParam);
    Answer ReflectOwnerDrawing(UINT message, WPARAM wParam, LPARAM lParam);
    Activation* FindActivation() const;

    static void DestroyAndDelete(CWnd* window, std::size_t size);
    void Attach(HWND window);
    void Detach();
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CreationHook(int code, WPARAM wParam, LPARAM lParam);

    static thread_local Activation* s_innermost;

    std::vector<Row> m_rows;
    std::shared_ptr<const void> m_lifetime = std::make_shared<bool>();
    bool m_destroying = false;
};
