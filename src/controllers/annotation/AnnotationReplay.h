// Draws what other participants draw. A stroke that arrives in pieces (see StrokeText.h) is replayed live, as the
// pointer input of a stream of its own; an element that arrives whole goes straight to the page.
#pragma once

#include "graphics/GraphicsTypes.h"
#include "protocol/AnnotationMessages.h"

#include <list>
#include <string>

namespace CorvaneClient
{

class CControllerManager;

class CAnnotationReplay
{
public:
    // What is kept of a stroke's text while it arrives: past it, its pieces are left out, and its end still comes
    // with the points that were kept. Some 20,000 points, three minutes of drawing.
    static constexpr std::size_t kMostStrokeBytes = 256 * 1024;
    // Strokes under way at once, of all senders: a new one past these ends the oldest with the points that it has.
    static constexpr std::size_t kMostStrokes = 64;

    explicit CAnnotationReplay(CControllerManager& manager) : m_manager(manager) {}

    // The middle pieces of a stroke wait until it ends, or the server has told this client all about the meeting.
    void Process(const CAnnotationMessage& message);
    void ProcessDeferred();

    // Later pieces of the strokes under way there are ignored. Takes kAllWindows.
    void ForgetStrokes(int windowKey);

private:
    struct StrokeKey
    {
        std::uint32_t senderId;
        std::uint32_t strokeId;
        int windowKey;

        bool operator==(const StrokeKey&) const = default;
    };

    struct RemoteStroke
    {
        StrokeKey key;
        int streamId;
        std::string text;                  // all pieces so far
        std::size_t drawnLength;           // of `text`
        std::optional<PointF> lastPoint{}; // set when the stroke is drawn live
        std::size_t leftOutPieces = 0;
    };

    void StartStroke(const StrokeKey& key, const std::string& text);
    void ContinueStroke(RemoteStroke& stroke, const std::string& text);
    void FinishStroke(std::list<RemoteStroke>::iterator stroke, const std::string& text);
    int FindFreeStreamId() const;
    bool TakeUpSendersPen(const RemoteStroke& stroke);
    void StartRemoteStroke(RemoteStroke& stroke);
    void ContinueRemoteStroke(RemoteStroke& stroke);
    void FinishRemoteStroke(RemoteStroke& stroke);
    void LoadElement(const std::string& text, int windowKey);

    CControllerManager& m_manager;
    std::list<RemoteStroke> m_strokes;
};

} // namespace CorvaneClient
