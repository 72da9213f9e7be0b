// The base of every model: its list of observers and the loop that notifies them. See docs/models.md.
//
// There is no lock. A model is subscribed to and changed on one thread, the user-interface thread unless it says
// otherwise.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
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

    // An observer that leaves while the list is being walked leaves a gap, closed when the last walk ends, so that
    // those behind it keep their places.
    struct ObserverList
    {
        std::vector<IObserver*> entries;
        int walks = 0;

        bool empty() const { return entries.empty(); }
        void clear() { entries.clear(); }
        void push_back(IObserver* observer) { entries.push_back(observer); }

        void Remove(IObserver* observer)
        {
            const auto entry = std::ranges::find(entries, observer);
            if (entry == entries.end())
                return;
            if (walks > 0)
                *entry = nullptr;
            else
                entries.erase(entry);
        }
    };

    // The list is walked by index, as it is at each step: an observer added meanwhile is called too, one removed
    // meanwhile is not, and the others are called once each. An observer may even destroy the model; the walk then
    // finds the list empty.
    template <class Visitor>
    std::size_t VisitObservers(Visitor visit) const
    {
        const std::shared_ptr<ObserverList> observers = m_observers;
        ++observers->walks;
        for (std::size_t i = 0; i < observers->entries.size(); ++i)
        {
            if (IObserver* observer = observers->entries[i]; observer && !visit(*observer))
                break;
        }
        if (--observers->walks == 0)
            std::erase(observers->entries, nullptr);
        return std::ranges::count_if(observers->entries, [](const IObserver* observer) { return observer; });
    }

    // Observers refer to the list weakly, which is how they learn that the model is gone.
    const std::shared_ptr<ObserverList> m_observers = std::make_shared<ObserverList>();
};

} // namespace CorvaneClient
