/*
 * Keeps one layered display per window key, created on request, and connects each to the
 * annotations and tool controllers. What a display reports comes back through its callback, which
 * adds the window key and hands the stroke, annotation or erasure to the annotations controller.
 * One eraser mode, derived from the participant list, is shared by all displays, including those
 * created later.
 */
#include "controllers/annotation/LayeredDisplayController.h"

#include "annotation/layers/AnnotationCallback.h"
#include "annotation/layers/AnnotationCreationLayer.h"
#include "annotation/layers/EraserLayer.h"
#include "annotation/layers/ForegroundLayer.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/AnnotationsController.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/participants/ParticipantListController.h"
#include "launcher/GestureTools.h"

namespace CorvaneClient
{
namespace
{

// Tells the annotations controller what happens on one window's layered display. A stroke is known by its stream.
class CAnnotationsCallback : public IAnnotationCallbackLD
{
public:
    CAnnotationsCallback(CAnnotationsController& annotations, int windowKey)
        : m_annotations(annotations), m_windowKey(windowKey)
    {
    }

    void StrokeStarted(IAnnotation4Base& stroke, bool remote, int stream) override
    {
        m_annotations.BeginStroke(stroke, remote, m_windowKey, stream);
    }

    void StrokeExtended(IAnnotation4Base& stroke, bool remote, int stream) override
    {
        m_annotations.ContinueStroke(stroke, remote, m_windowKey, stream);
    }

    void StrokeEnded(IAnnotation4Base& stroke, bool remote, int stream) override
    {
        m_annotations.EndStroke(stroke, remote, m_windowKey, stream);
    }

    void AnnotationAdded(const CRect&, IAnnotation4Base& annotation, bool remote, int pageId, int stream) override
    {
        m_annotations.AddAnnotation({&annotation, remote, pageId, stream}, m_windowKey);
    }

    void PointsErased(std::span<const PointF> points, int radius, bool circleAndTap, bool remote) override
    {
        m_annotations.AddErase({points, radius, circleAndTap, remote}, m_windowKey);
    }

private:
    CAnnotationsController& m_annotations;
    const int m_windowKey;
};

} // namespace

// Holds a display with the callback and the eraser it depends on. It must not move once built,
// because the display is given the callback's address; the unique_ptr in the map keeps that
// address fixed.
class CLayeredDisplayController::CEntry
{
public:
    CEntry(CControllerManager& manager, int windowKey) : m_callback(*manager.GetAnnotationsController(), windowKey)
    {
        CAnnotationsController& annotations = *manager.GetAnnotationsController();
        CToolManager& tools = manager.GetCurrentToolController()->GetToolManager();
        auto eraser = std::make_unique<CEraserLayer>(tools, manager.GetClock());
        // Taken before the layer is moved into the display; SetCircleAndTap needs the pointer
        // later, when the unique_ptr here is gone.
        m_eraser = eraser.get();

        m_display.SetPage(&annotations.GetPageControllerForWindow(windowKey),
                          &annotations.GetAcetateForWindow(windowKey));
        m_display.AddLayer(std::make_unique<CForegroundLayer>());
        m_display.AddLayer(std::move(eraser));
        m_display.AddLayer(std::make_unique<CAnnotationCreationLayer>(tools, &InstalledGestureTools()));
        m_display.SetAnnotationCallback(&m_callback);
    }

    // The page lives on, and its windows could no longer leave it.
    ~CEntry() { m_display.RemoveAllParents(); }

    CLayeredDisplay& GetDisplay() { return m_display; }
    void SetCircleAndTap(bool enabled) { m_eraser->SetCircleAndTap(enabled); }

private:
    // Declared before the display, so it is destroyed after it and the pointer given to
    // SetAnnotationCallback stays good to the end.
    CAnnotationsCallback m_callback;
    CLayeredDisplay m_display;
    CEraserLayer* m_eraser = nullptr;
};

CLayeredDisplayController::CLayeredDisplayController(CControllerManager& manager) : m_manager(manager)
{
    // NotifyNow::Yes lets the eraser mode be set from the participants already present, by way of
    // the Subscribed hint.
    m_participants.Subscribe(manager.GetParticipantListController(), NotifyNow::Yes);
}

// Defined here, where CEntry is complete, as the unique_ptr needs in order to delete it.
CLayeredDisplayController::~CLayeredDisplayController() = default;

CLayeredDisplay* CLayeredDisplayController::GetLayeredDisplay(int windowKey, bool create)
{
    auto found = m_entries.find(windowKey);
    if (found == m_entries.end())
    {
        if (!create)
            return nullptr;
        found = m_entries.emplace(windowKey, std::make_unique<CEntry>(m_manager, windowKey)).first;
        // SetEraserMode reaches only the entries that exist when it runs, so a new one has to be
        // given the stored mode.
        found->second->SetCircleAndTap(m_circleAndTap);
    }
    return &found->second->GetDisplay();
}

std::vector<CLayeredDisplay*> CLayeredDisplayController::CollectLayeredDisplays(int windowKey) const
{
    // The pointers are borrowed and dangle once their entry is removed.
    std::vector<CLayeredDisplay*> displays;
    for (const auto& [key, entry] : m_entries)
    {
        if (SelectsWindow(windowKey, key))
            displays.push_back(&entry->GetDisplay());
    }
    return displays;
}

void CLayeredDisplayController::RemoveLayeredDisplay(int windowKey)
{
    m_entries.erase(windowKey);
}

void CLayeredDisplayController::RemoveAllLayeredDisplays()
{
    m_entries.clear();
}

void CLayeredDisplayController::SetEraserMode(bool circleAndTap)
{
    m_circleAndTap = circleAndTap;
    for (const auto& [key, entry] : m_entries)
        entry->SetCircleAndTap(circleAndTap);
}

// Devices without audio and video do not know the gesture either.
void CLayeredDisplayController::OnParticipantListUpdate(ParticipantListHint hint)
{
    // The gesture is on only while no such device takes part. When one joins,
    // HasNoAudioVideoClients turns true and the mode false for every display; when the last one
    // leaves, the Removed hint switches it on again.
    if (hint == ParticipantListHint::Subscribed || hint == ParticipantListHint::Added ||
        hint == ParticipantListHint::Removed)
        SetEraserMode(!m_participants->HasNoAudioVideoClients());
}

} // namespace CorvaneClient
