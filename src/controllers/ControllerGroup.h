// How the controller manager holds controllers without knowing their headers: a group owns those that live and die
// together, and a slot points at one of them meanwhile.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace CorvaneClient
{

void LogMissingController(const char* name);

// Called like a function, it is the controller's accessor.
template <class Controller>
class CControllerSlot
{
public:
    explicit CControllerSlot(const char* name) : m_name(name) {}
    CControllerSlot(const CControllerSlot&) = delete;
    CControllerSlot& operator=(const CControllerSlot&) = delete;

    // Null while the controller's group does not exist. That is logged as an error unless check is false.
    Controller* operator()(bool check = true) const
    {
        if (check && !m_controller)
            LogMissingController(m_name);
        return m_controller;
    }

private:
    friend class CControllerGroup;

    const char* const m_name;
    Controller* m_controller = nullptr;
};

class CControllerGroup
{
public:
    explicit CControllerGroup(const wchar_t* name) : m_name(name) {}
    CControllerGroup(const CControllerGroup&) = delete;
    CControllerGroup& operator=(const CControllerGroup&) = delete;
    ~CControllerGroup() { Destroy(); }

    // False when the group exists already, and nothing is to be added.
    bool BeginCreation();

    // Builds the slot's controller from the arguments. The slot stays empty while the constructor runs.
    template <class Controller, class... Args>
    Controller& Add(CControllerSlot<Controller>& slot, Args&&... args)
    {
        const auto destroy = [](void* address) {
            auto& owner = *static_cast<CControllerSlot<Controller>*>(address);
            std::default_delete<Controller>()(std::exchange(owner.m_controller, nullptr));
        };
        auto controller = std::make_unique<Controller>(std::forward<Args>(args)...);
        m_slots.emplace_back(&slot, destroy);
        slot.m_controller = controller.release();
        return *slot.m_controller;
    }

    // In the reverse order of creation, so that each controller still finds those that it was built on.
    void Destroy();

private:
    using FilledSlot = std::unique_ptr<void, void (*)(void*)>;

    const wchar_t* const m_name;
    std::vector<FilledSlot> m_slots;
};

} // namespace CorvaneClient
