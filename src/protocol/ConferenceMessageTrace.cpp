#include "protocol/ConferenceMessageTrace.h"

#include "foundation/MessageTrace.h"
#include "framework/Format.h"
#include "protocol/AnnotationMessages.h"

namespace CorvaneClient
{
namespace
{

constexpr wchar_t kSent[] = L"SEND";
constexpr wchar_t kReceived[] = L"RCVD";

void TraceAnnotation(std::span<const std::uint8_t> encoded)
{
    CAnnotationMessage annotation;
    if (annotation.Decode(encoded) && !annotation.annotationXml.empty())
        PostTraceLine(TraceChannel::Annotations, kSent, annotation.annotationXml);
}

void TraceErase(std::span<const std::uint8_t> encoded)
{
    CEraseMessage erase;
    if (!erase.Decode(encoded))
        return;
    std::wstring text = L"ERASE ";
    for (const CPoint& point : erase.points)
        text += Format(L"%f.%f ", static_cast<double>(point.x), static_cast<double>(point.y));
    PostTraceLine(TraceChannel::Annotations, kSent, text);
}

} // namespace

void TraceSentConferenceMessage(const CConferenceMessage& message, std::span<const std::uint8_t> encoded)
{
    const MessageType type = message.typeId;
    if (!GetMessageTraceWindow() || type == MessageType::CursorData || type == MessageType::CursorLocation)
        return;

    PostTraceLine(TraceChannel::ConferenceMessages, kSent, GetConferenceMessageTypeName(type));
    if (type == MessageType::Annotation)
        TraceAnnotation(encoded);
    else if (type == MessageType::Erase)
        TraceErase(encoded);
}

void TraceReceivedConferenceMessage(const CConferenceMessage& message)
{
    if (GetMessageTraceWindow())
        PostTraceLine(TraceChannel::ConferenceMessages, kReceived, GetConferenceMessageTypeName(message.typeId));
}

} // namespace CorvaneClient
