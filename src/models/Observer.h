// A subscription to a model, held as a member by whoever listens. Either side may be destroyed first.
//
//     IExitObserver m_exit{this, &CConferenceWindow::UpdateExit};
//     m_exit.Subscribe(g_pControllerManager->GetExitController(), NotifyNow::Yes);
//     void CConferenceWindow::UpdateExit() { if (m_exit->GetExitCode() == ExitCode::Quit) ... }
//
// The handler takes what it needs: (), (Hint), (const HintData&) or (Hint, const HintData&).
#pragma once

#include "models/Observable.h"

#include <algorithm>
#include <functional>

namespace CorvaneClient
{

// Yes calls the handler once from inside Subscribe, with hint 0 and no data.
enum class NotifyNow
{
    No,
    Yes
};

template <class Model>
class CObserver final : private Model::IObserver
{
public:
    using Hint = typename Model::Hint;
    using HintData = typename Model::HintData;
    using Result = typename Model::ObserverResult;

    template <class Owner, class Method>
    CObserver(Owner* owner, Method method) : CObserver(std::bind_front(method, owner))
    {
    }

    template <class Handler>
    explicit CObserver(Handler handler) : m_handler(Adapt(std::move(handler)))
    {
    }

    CObserver(const CObserver&) = delete;
    CObserver& operator=(const CObserver&) = delete;

    ~CObserver()
    {
        while (!m_subscriptions.empty())
            Unsubscribe();
    }

    // Subscribing twice means being called twice.
    void Subscribe(const Model& model, NotifyNow notifyNow = NotifyNow::No)
    {
        std::erase_if(m_subscriptions, [](const Subscription& old) { return !old.Lock(); });
        m_subscriptions.push_back({&model, model.m_observers});
        model.m_observers->push_back(this);
        if (notifyNow == NotifyNow::Yes)
            Update(Hint{}, HintData{});
    }

    // Subscribes to the controller's model; does nothing when the controller does not exist.
    template <class Controller>
    void Subscribe(const Controller* controller, NotifyNow notifyNow = NotifyNow::No)
    {
        if (controller)
            Subscribe(controller->GetModel(), notifyNow);
    }

    // Ends the oldest subscription, if there is one.
    void Unsubscribe()
    {
        if (m_subscriptions.empty())
            return;
        if (const auto observers = m_subscriptions.front().Lock())
            observers->Remove(this);
        m_subscriptions.erase(m_subscriptions.begin());
    }

    // The model last subscribed to; null when there is none or it has been destroyed.
    const Model* GetModel() const
    {
        const bool alive = !m_subscriptions.empty() && m_subscriptions.back().Lock();
        return alive ? m_subscriptions.back().model : nullptr;
    }

    bool IsSubscribed() const { return GetModel() != nullptr; }
    const Model* operator->() const { return GetModel(); }

private:
    struct Subscription
    {
        // Null once the model is gone. Its list may then linger, empty, until a notification under way has ended.
        std::shared_ptr<typename Model::ObserverList> Lock() const
        {
            const auto list = observers.lock();
            return list && !list->empty() ? list : nullptr;
        }

        const Model* model;
        std::weak_ptr<typename Model::ObserverList> observers;
    };

    template <class Handler>
    static auto Adapt(Handler handler)
    {
        return [handler]([[maybe_unused]] Hint hint, [[maybe_unused]] const HintData& data) mutable {
            if constexpr (std::is_invocable_v<Handler&, Hint, const HintData&>)
                return handler(hint, data);
            else if constexpr (std::is_invocable_v<Handler&, Hint>)
                return handler(hint);
            else if constexpr (std::is_invocable_v<Handler&, const HintData&>)
                return handler(data);
            else
                return handler();
        };
    }

    Result Update(Hint hint, const HintData& data) override { return m_handler(hint, data); }

    std::function<Result(Hint, const HintData&)> m_handler;
    std::vector<Subscription> m_subscriptions;
};

} // namespace CorvaneClient
