// The acetates: for each window that shows a shared display, the transparent sheet of ink over it. The notifications
// carry what is drawn and erased to the conference-server view and the board view.
#pragma once

#include "annotation/layers/PageController.h"
#include "models/Observer.h"
#include "models/display/DisplayInfo.h"
#include "protocol/ProtocolCodes.h"
#include "foundation/LogThrottle.h"

#include <map>
#include <optional>
#include <span>

namespace CorvaneClient
{

// What the presenter window is doing with its acetate window, or what must wait until it has finished.
enum class AcetateSwitch
{
    None = 0,
    Show = 1,
    Hide = 2
};

// `remote` marks what came from another participant: it is not for the server, but a board-aware application gets it.
struct SNewAnnotationData
{
    AnnotationPtr annotation;
    bool remote = false;
    int annotationId = 0; // in the page
    int inputStreamId = 0;
};

// Only local strokes have pieces. Joined in order, those of one stroke are its element in the page format.
struct SStrokePieceData
{
    std::wstring xml;
    int strokeId = 0;
};

struct SEraseData
{
    std::span<const PointF> points; // in the display's coordinates
    int width = 0;                  // as the erase message carries it: the eraser's radius
    bool circleAndTap = false;
    bool remote = false;
};

// The data of all but Subscribed names the window.
enum class AnnotationsHint
{
    Subscribed = 0,
    Invalidate = 1,    // the whole acetate is to be repainted
    NewAnnotation = 2, // data: `added`
    AcetateType = 4,   // it changed, or the acetate is new
    DoAutoCapture = 5,
    Switching = 7,
    StrokeBegun = 8,     // data: `piece`, the head of the element and its first points
    StrokeContinued = 9, // data: `piece`, further points
    StrokeEnded = 10,    // data: `piece`, the last points and the end of the element
    Erased = 11          // data: `erase`
};

struct AnnotationsNote
{
    int windowKey = kNoWindowKey;
    const SNewAnnotationData* added = nullptr;
    const SStrokePieceData* piece = nullptr;
    const SEraseData* erase = nullptr;
};

class CAnnotations : public CObservable<AnnotationsHint, AnnotationsNote>
{
public:
    // A window without an acetate answers None.
    AcetateType GetAcetateType(int windowKey) const { return StatusOf(windowKey).type; }
    AcetateSwitch GetAcetateSwitching(int windowKey) const { return StatusOf(windowKey).switching; }
    AcetateSwitch GetBlockedAcetateAction(int windowKey) const { return StatusOf(windowKey).blockedAction; }

    // Whether anything was drawn or erased since the type was last None. With kAllWindows: on any acetate.
    bool HasAnnotations(int windowKey) const;

    // Incoming messages wait while the board tools capture the screen. The end of it is not notified.
    bool IsBlockingSharingUpdates() const { return m_blockingSharingUpdates; }

    // These three create a missing acetate. Its page stays until RemoveAllAcetates.
    void SetAcetateType(AcetateType type, int windowKey);
    CPageModel& GetPageModel(int windowKey) { return m_acetates[windowKey].page; }
    CPageController& GetPageController(int windowKey) { return m_acetates[windowKey].controller; }

    // Takes kAllWindows.
    void ClearAnnotations(int windowKey);
    void SetAcetateSwitching(AcetateSwitch switching, int windowKey);
    void NotifyDoAutoCapture(int windowKey) { NotifyObservers(Hint::DoAutoCapture, {windowKey}); }

    void AddAnnotation(const SNewAnnotationData& added, int windowKey);
    void AddErase(const SEraseData& erase, int windowKey);
    void BeginStroke(IAnnotation4Base& stroke, bool remote, int windowKey, int strokeId);
    void ContinueStroke(IAnnotation4Base& stroke, bool remote, int windowKey, int strokeId);
    void EndStroke(IAnnotation4Base& stroke, bool remote, int windowKey, int strokeId);

    // None of these notifies.
    void SetBlockedAcetateAction(AcetateSwitch action, int windowKey);
    void SetBlockingSharingUpdates(bool blocking) { m_blockingSharingUpdates = blocking; }
    void RemoveAllAcetates() { m_acetates.clear(); }

private:
    struct AcetateStatus
    {
        AcetateType type = AcetateType::None;
        bool hasAnnotations = false;
        AcetateSwitch switching = AcetateSwitch::None;
        AcetateSwitch blockedAction = AcetateSwitch::None;
    };

    struct Acetate : AcetateStatus
    {
        CPageModel page;
        CPageController controller{page};
        std::map<int, std::size_t> pointsSent; // by the id of each local stroke under way
    };

    AcetateStatus StatusOf(int windowKey) const;
    Acetate* Find(int windowKey);
    void MarkAnnotated(int windowKey);
    std::optional<std::string> TakeUnsentPoints(IAnnotation4Base& stroke, int windowKey, int strokeId);
    void NotifyPiece(Hint hint, std::string_view xml, int windowKey, int strokeId);

    std::map<int, Acetate> m_acetates;
    bool m_blockingSharingUpdates = false;
    CLogThrottles m_trace{kMostTracedLinesPerSecond}; // a server may change an acetate at every message
};

using IAnnotationsModel = const CAnnotations;
using IAnnotationsObserver = CObserver<CAnnotations>;

} // namespace CorvaneClient
