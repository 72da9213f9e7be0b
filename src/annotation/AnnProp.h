// The records in which an annotation's properties are read and written:
//
//     CLongProp width(PropertyId::StrokeWidth, 0);   // the value stays if the annotation lacks the property
//     annotation->GetProperty(width);
//     other->SetProperty(CLongProp(PropertyId::StrokeWidth, 2 * width.GetValue()));
#pragma once

#include "annotation/AnnotationTypes.h"

#include <memory>
#include <variant>

class QDBrushConfigure;

enum class PropertyId
{
    // Every kind.
    StrokeColor = 0,
    Opacity = 3, // 0 to 255; anything else is taken as 255
    Lock = 4,
    Cloner = 5,
    PageSerial = 6, // the id that the page gave the annotation; -1 until then
    Comment = 7,
    Shortcut = 8,
    ResolvedShortcut = 9, // read only
    ShortcutArea = 10,
    SoundToken = 11,
    SoundLaunch = 12,
    ResolvedSound = 13,    // read only
    KeepRatio = 14,        // read only
    ShowShortcutIcon = 15, // write only
    SnapHint = 22,
    Groupable = 23, // read only
    ForeignData = 46,
    MirroredHorizontally = 48,
    MirroredVertically = 49,
    OnClick = 59,
    OnMouseDown = 60,
    OnMouseMove = 61,
    OnMouseUp = 62,
    AnimationType = 63,
    AnimationPath = 64,
    AnimationSpeed = 65,
    AnimationOptions = 66,
    AnimationOccurs = 67,
    AnimationRepeats = 68,
    Id = 69,
    MetadataToken = 70,
    DownloadTag = 85,
    Attachment = 86,
    LoadedId = 105, // read only

    // Ink and shapes.
    StrokeWidth = 2,
    StartLineEnd = 18,
    EndLineEnd = 19,
    Dash = 20,
    MagicPen = 87,
    ShapeRecognition = 88,

    // Ink.
    InkMargin = 17, // read only: how far the stroke and its line ends reach beyond the points
    WidthScale = 21,

    // Shapes.
    FillColor = 1,
    PictureFill = 33, // the shape starts covered by a hatch
    ShapeKind = 47,   // read only
    Revealed = 50,
    FillBrush = 77,
    FillPicture = 78, // read only
    // Commands to shapes, given by writing any value.
    HatchOn = 51,
    HatchIfPictureFill = 52,
    HatchIfFillColor = 53, // takes the colour
    HatchIfRevealed = 54,
    SaveHatchAsPictureFill = 56,

    // Groups.
    GroupMargin = 16, // read only
    Relayout = 27,    // a command
    HasMetafile = 55, // answered by GetProperty's result alone
};

class CAnnProp
{
public:
    using Fill = std::shared_ptr<const QDBrushConfigure>;

    virtual ~CAnnProp() = default;

    PropertyId GetId() const { return m_id; }

    virtual std::unique_ptr<CAnnProp> Clone() const = 0;
    // Takes the value that says that the members of a group disagree.
    virtual void SetIndeterminate() = 0;
    // These two concern the value alone, not the id.
    bool Equals(const CAnnProp& other) const;
    void Assign(const CAnnProp& other) { m_value = other.m_value; }

    // For annotations. Integers, flags, colours and codes stand in for each other; any other mismatch between the
    // field and the record's class is E_INVALIDARG.
    template <class Field>
    HRESULT CopyTo(Field& field) const
    {
        const auto* value = std::get_if<Stored<Field>>(&m_value);
        if (!value)
            return E_INVALIDARG;
        field = static_cast<Field>(*value);
        return S_OK;
    }

    template <class Field>
    HRESULT CopyFrom(const Field& field)
    {
        auto* value = std::get_if<Stored<Field>>(&m_value);
        if (!value)
            return E_INVALIDARG;
        *value = static_cast<Stored<Field>>(field);
        return S_OK;
    }

protected:
    template <class Value>
    using Stored = std::conditional_t<std::is_integral_v<Value> || std::is_enum_v<Value>, int, Value>;

    template <class Value>
    CAnnProp(PropertyId id, const Value& value) : m_id(id), m_value(static_cast<Stored<Value>>(value))
    {
    }

private:
    PropertyId m_id;
    std::variant<int, float, std::wstring, Fill> m_value;
};

template <class Value>
class CTypedProp final : public CAnnProp
{
public:
    explicit CTypedProp(PropertyId id, const Value& value = {}) : CAnnProp(id, value) {}

    Value GetValue() const
    {
        Value value{};
        CopyTo(value);
        return value;
    }
    void SetValue(const Value& value) { CopyFrom(value); }

    std::unique_ptr<CAnnProp> Clone() const override { return std::make_unique<CTypedProp>(*this); }

    void SetIndeterminate() override
    {
        if constexpr (std::is_enum_v<Value>)
            SetValue(Value::Mixed);
        else if constexpr (std::is_same_v<Value, COLORREF>)
            SetValue(kAnnotationColorUnset);
        else if constexpr (std::is_same_v<Value, std::wstring>)
            SetValue(L"?");
        else if constexpr (std::is_same_v<Value, int>)
            SetValue(GetId() == PropertyId::Lock ? -1 : 0);
        else
            SetValue({});
    }
};

using CLongProp = CTypedProp<int>;
using CColorProp = CTypedProp<COLORREF>;
using CBoolProp = CTypedProp<bool>;
using CFloatProp = CTypedProp<float>;
using CLineCapProp = CTypedProp<LineEnd>;
using CDashStyleProp = CTypedProp<LineDash>;
using CStringProp = CTypedProp<std::wstring>;
using CFillProp = CTypedProp<CAnnProp::Fill>;
