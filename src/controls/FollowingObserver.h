// A window's subscription to a model, for a handler that changes the window: a relayout, a text or a picture set, a
// child made or shown. A notification only notes its hint, and the handler follows the model a few times a turn of the
// message loop (see CUpdateTurns), once for each hint noted since, in the order in which they first came. Whatever
// message the model follows and however many of them a burst holds, the window then does its work a few times a turn,
// and a state that the next notification replaces is never drawn; a single change still shows as soon as the messages
// already waiting have been handled.
//
//     CFollowingObserver<CAudioInfo> m_audioInfo{this, &CConferenceWindow::UpdateAudioInfo};
//
// The handler reads the model as it is when it runs, and takes () or (Hint): the data of a notification lives only
// during the call, so that what the window needs of it is read then, by a filter that says whether the notification
// concerns the window at all. User-interface thread only.
#pragma once

#include "controls/UpdateTurns.h"
#include "models/Observer.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaneClient
{

template <class Model>
class CFollowingObserver
{
public:
    using Hint = typename Model::Hint;
    using HintData = typename Model::HintData;
    using Filter = std::function<bool(Hint, const HintData&)>;

    static_assert(std::is_void_v<typename Model::ObserverResult>, "a model that asks its observers waits for them");

    template <class Owner, class Method>
    CFollowingObserver(Owner* owner, Method method, Filter concerns = {}, const ISystemFunctions& clock = SystemClock())
        : m_handler(Adapt(std::bind_front(method, owner))), m_concerns(std::move(concerns)),
          m_turns([this] { Follow(); }, clock)
    {
    }

    CFollowingObserver(const CFollowingObserver&) = delete;
    CFollowingObserver& operator=(const CFollowingObserver&) = delete;

    // NotifyNow::Yes calls the handler at once, with hint 0, as a window that is being made needs.
    void Subscribe(const Model& model, NotifyNow notifyNow = NotifyNow::No)
    {
        m_observer.Subscribe(model);
        if (notifyNow == NotifyNow::Yes)
            m_handler(Hint{});
    }

    template <class Controller>
    void Subscribe(const Controller* controller, NotifyNow notifyNow = NotifyNow::No)
    {
        if (controller)
            Subscribe(controller->GetModel(), notifyNow);
    }

    // What waited is dropped with the last subscription.
    void Unsubscribe()
    {
        m_observer.Unsubscribe();
        if (!m_observer.IsSubscribed())
            m_due.clear();
    }

    const Model* GetModel() const { return m_observer.GetModel(); }
    bool IsSubscribed() const { return m_observer.IsSubscribed(); }
    const Model* operator->() const { return GetModel(); }

    // How often the handler has run for notifications: the work that a burst cost the window.
    int GetFollowCount() const { return m_follows; }

private:
    template <class Handler>
    static std::function<void(Hint)> Adapt(Handler handler)
    {
        return [handler]([[maybe_unused]] Hint hint) mutable {
            if constexpr (std::is_invocable_v<Handler&, Hint>)
                handler(hint);
            else
                handler();
        };
    }

    void Note(Hint hint, const HintData& data)
    {
        if (m_concerns && !m_concerns(hint, data))
            return;
        if (std::ranges::find(m_due, hint) == m_due.end())
            m_due.push_back(hint);
        m_turns.Note();
    }

    // A handler may destroy the window, and this with it, or cause notifications that wait for a later turn.
    void Follow()
    {
        const std::weak_ptr<bool> alive = m_alive;
        const std::vector<Hint> due = std::exchange(m_due, {});
        for (const Hint hint : due)
        {
            if (alive.expired() || !m_observer.IsSubscribed())
                return;
            ++m_follows;
            m_handler(hint);
        }
    }

    std::function<void(Hint)> m_handler;
    Filter m_concerns;
    CObserver<Model> m_observer{[this](Hint hint, const HintData& data) { Note(hint, data); }};
    std::vector<Hint> m_due; // in the order in which they first came
    int m_follows = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    CUpdateTurns m_turns;
};

} // namespace CorvaneClient
