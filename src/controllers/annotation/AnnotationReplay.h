// Draws what other participants draw. A stroke that arrives in pieces (see StrokeText.h) is replayed live, as the
// pointer input of a stream of its own; an element that arrives whole goes straight to the page.
#pragma once

#include "protocol/AnnotationMessages.h"

#include <string>
#include <vector>

namespace CorvaneClient
{

class CControllerManager;

class CAnnotationReplay
{
public:
    explicit CAnnotationReplay(CControllerManager& manager) : m_manager(manager) {}

    // The middle pieces of a stroke wait until the server has told this client all about the meeting.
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

    struct Piece
    {
        StrokeKey key;
        std::string text;
    };

    struct RemoteStroke
    {
        StrokeKey key;
        std::string text; // all pieces so far
        int streamId;
        bool live = false; // its pointer is down on the layered display
    };

    RemoteStroke* Find(const StrokeKey& key);
    int FindFreeStreamId() const;
    bool TakeUpSendersPen(const RemoteStroke& stroke);
    void StartRemoteStroke(const Piece& piece);
    void ContinueRemoteStroke(const Piece& piece);
    void FinishRemoteStroke(const Piece& piece);
    void LoadElement(const std::string& text, int windowKey);

    CControllerManager& m_manager;
    std::vector<RemoteStroke> m_strokes;
    std::vector<Piece> m_deferred;
};

} // namespace CorvaneClient
