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
    // A group that is not headed logs no line of its own as its destruction begins; its notes say it all.
    enum class Heading
    {
        Headed,
        NotHeaded
    };

    explicit CControllerGroup(const wchar_t* name, Heading heading = Heading::Headed) : m_name(name), m_heading(heading)
    {
    }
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
        m_slots.push_back({FilledSlot(&slot, destroy)});
        slot.m_controller = controller.release();
        return *slot.m_controller;
    }

    // Lines for the log just before and just after the controller added last is destroyed; either may be null.
    void NoteDestruction(const wchar_t* before, const wchar_t* after);

    // In the reverse order of creation, so that each controller still finds those that it was built on.
    void Destroy();

private:
    using FilledSlot = std::unique_ptr<void, void (*)(void*)>;
    struct Member
    {
        FilledSlot slot;
        const wchar_t* before = nullptr;
        const wchar_t* after = nullptr;
    };

    const wchar_t* const m_name;
    const Heading m_heading;
    std::vector<Member> m_slots;
};

} // namespace CorvaneClient
