// Writes down the notifications of a model.
//
//     CHintRecorder hints(controller.GetModel());
//     controller.SetOwnerID(7);
//     EXPECT_EQ(hints.Take(), std::vector{ConferenceInfoHint::OwnerId});
#pragma once

#include "models/Observer.h"

#include <vector>

namespace CorvaneClient
{

template <class Model>
class CHintRecorder
{
public:
    using Hint = typename Model::Hint;
    using HintData = typename Model::HintData;

    explicit CHintRecorder(const Model& model) { m_observer.Subscribe(model); }

    // The hints since the last call.
    std::vector<Hint> Take() { return std::exchange(m_hints, {}); }

    // A copy of what came with the last hint.
    const HintData& GetLastData() const { return m_lastData; }

private:
    void Record(Hint hint, const HintData& data)
    {
        m_hints.push_back(hint);
        m_lastData = data;
    }

    std::vector<Hint> m_hints;
    HintData m_lastData{};
    CObserver<Model> m_observer{this, &CHintRecorder::Record};
};

} // namespace CorvaneClient
