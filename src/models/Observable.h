// The base of every model: its list of observers and the loop that notifies them. See docs/models.md.
//
// A model is changed on the user-interface thread unless it says otherwise. Its list may be walked by several threads
// at once, and subscribed to or left meanwhile: a small lock guards the list, and is never held while an observer runs,
// so that an observer may notify, subscribe or leave from inside its call, and so that two threads that each hold a
// lock of their own while they notify cannot wait for each other here. Keeping an observer from being called after it
// has left, by another thread's walk, is up to the model (see CAudioDataObserver).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace CorvaneClient
{

// The hint of a model that has only one thing to say.
enum class ModelHint
{
    Changed = 0
};

struct NoHintData
{
};

template <class Model>
class CObserver;

// HintType says what changed; its value 0 is also what an observer gets when it subscribes with NotifyNow::Yes.
// DataType comes with each hint, default-constructed where the hint carries nothing, and lives only during the call.
// ResultType is what observers answer, for the rare model that asks them.
template <class HintType = ModelHint, class DataType = NoHintData, class ResultType = void>
class CObservable
{
public:
    using Hint = HintType;
    using HintData = DataType;
    using ObserverResult = ResultType;

    CObservable(const CObservable&) = delete;
    CObservable& operator=(const CObservable&) = delete;

protected:
    CObservable() = default;
    ~CObservable() { m_observers->clear(); }

    // Calls every observer, in the order of subscription, and returns how many there are afterwards.
    std::size_t NotifyObservers(Hint hint = {}, const HintData& data = {}) const
    {
        return VisitObservers([&](IObserver& observer) {
            observer.Update(hint, data);
            return true;
        });
    }

    // Asks one observer after the other until one answers something else than `pass`, and returns that answer.
    template <class Result>
    Result AskObservers(Result pass, const HintData& data) const
    {
        Result result = pass;
        VisitObservers([&](IObserver& observer) { return (result = observer.Update(Hint{}, data)) == pass; });
        return result;
    }

    template <class Value>
    void SetAndNotify(Value& field, std::type_identity_t<Value> value, Hint hint = {})
    {
        field = std::move(value);
        NotifyObservers(hint);
    }

    template <class Value>
    void SetIfChanged(Value& field, std::type_identity_t<Value> value, Hint hint = {})
    {
        if (field != value)
            SetAndNotify(field, std::move(value), hint);
    }

private:
    template <class Model>
    friend class CObserver;

    class IObserver
    {
    public:
        virtual ObserverResult Update(Hint hint, const HintData& data) = 0;

    protected:
        ~IObserver() = default;
    };

    // An observer that leaves while the list is being walked, by any thread, leaves a gap, closed when the last walk
    // ends, so that those behind it keep their places in every walk under way.
    class ObserverList
    {
    public:
        bool empty() const
        {
            const std::lock_guard lock(m_mutex);
            return m_entries.empty();
        }

        void clear()
        {
            const std::lock_guard lock(m_mutex);
            m_entries.clear();
        }

        void push_back(IObserver* observer)
        {
            const std::lock_guard lock(m_mutex);
            m_entries.push_back(observer);
        }

        void Remove(IObserver* observer)
        {
            const std::lock_guard lock(m_mutex);
            const auto entry = std::ranges::find(m_entries, observer);
            if (entry == m_entries.end())
                return;
            if (m_walks > 0)
                *entry = nullptr;
            else
                m_entries.erase(entry);
        }

        void BeginWalk()
        {
            const std::lock_guard lock(m_mutex);
            ++m_walks;
        }

        // The observer at the index, null for a gap; nullopt past the end.
        std::optional<IObserver*> At(std::size_t index) const
        {
            const std::lock_guard lock(m_mutex);
            return index < m_entries.size() ? std::optional(m_entries[index]) : std::nullopt;
        }

        // Returns how many observers there are.
        std::size_t EndWalk()
        {
            const std::lock_guard lock(m_mutex);
            if (--m_walks == 0)
                std::erase(m_entries, nullptr);
            return std::ranges::count_if(m_entries, [](const IObserver* observer) { return observer; });
        }

    private:
        mutable std::mutex m_mutex; // held only for a step, never while an observer runs
        std::vector<IObserver*> m_entries;
        int m_walks = 0; // of all threads
    };

    // The list is walked by index, as it is at each step: an observer added meanwhile is called too, one removed
    // meanwhile is not, and the others are called once each. An observer may even destroy the model; the walk then
    // finds the list empty.
    template <class Visitor>
    std::size_t VisitObservers(Visitor visit) const
    {
        const std::shared_ptr<ObserverList> observers = m_observers;
        observers->BeginWalk();
        for (std::size_t i = 0;; ++i)
        {
            const std::optional<IObserver*> observer = observers->At(i);
            if (!observer || (*observer && !visit(**observer)))
                break;
        }
        return observers->EndWalk();
    }

    // Observers refer to the list weakly, which is how they learn that the model is gone.
    const std::shared_ptr<ObserverList> m_observers = std::make_shared<ObserverList>();
};

} // namespace CorvaneClient
