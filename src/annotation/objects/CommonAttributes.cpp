/*
 * Reads and writes the XML attributes that an annotation has besides its geometry. Load fills the
 * fields from an element; Save and SaveForGroup write them back in two different orders and share
 * the helpers for shortcut, lock and sound. Tables that pair an attribute name with a member serve
 * both directions. The save mode decides whether shortcut, metadata token and sound are written.
 * The ink source is loaded with the rest but written only by SaveInkSource, which a caller has to
 * call for itself.
 */
#include "annotation/objects/CommonAttributes.h"

#include "annotation/AttributeValues.h"
#include "foundation/StringUtils.h"
#include "foundation/XmlHelpers.h"
#include "foundation/XmlWriter.h"

namespace
{
// Load and Save both walk this table, so one new row makes a script travel both ways.
constexpr std::pair<const char*, std::wstring CommonAttributes::*> kEventScripts[] = {
    {"onclick", &CommonAttributes::onClick},
    {"onmouseup", &CommonAttributes::onMouseUp},
    {"onmousemove", &CommonAttributes::onMouseMove},
    {"onmousedown", &CommonAttributes::onMouseDown},
};

constexpr std::pair<const char*, std::wstring SInkSource::*> kInkSourceTexts[] = {
    {"inksource", &SInkSource::source},
    {"inksource-username", &SInkSource::userName},
    {"inksource-userID", &SInkSource::userId},
};

// The repeats are not listed, because they have an unset value and a writing threshold of their
// own.
constexpr std::pair<const char*, int AnimationSettings::*> kAnimationNumbers[] = {
    {"animationSpeed", &AnimationSettings::speed},
    {"animationOptions", &AnimationSettings::options},
    {"animationOccurs", &AnimationSettings::occurs},
};

// Only 1 switches it on.
void ReadSwitch(const TiXmlElement& element, const char* name, bool& value)
{
    // A missing attribute keeps the present value: true passes as 1 and stays true. A stored 2
    // gives false.
    value = XmlGetIntAttributeWithDefault(&element, name, value) == 1;
}
} // namespace

void AnimationSettings::SetType(const std::wstring& newType)
{
    type = EqualsNoCase(newType, L"none") ? std::wstring() : newType;
    if (type.empty())
    {
        // Numbers without a type would otherwise still be written, since Save tests each one
        // separately.
        speed = options = occurs = kUnset;
        repeats = kRepeatsUnset;
    }
}

void AnimationSettings::Load(const TiXmlElement& element)
{
    XmlGetStringAttribute(&element, "animationType", type);
    XmlGetStringAttribute(&element, "animationPath", path);
    for (const auto& [name, number] : kAnimationNumbers)
        XmlGetIntAttribute(&element, name, this->*number);
    XmlGetIntAttribute(&element, "animationRepeats", repeats);
}

void AnimationSettings::Save(IQuelmXMLWriter& writer, int lowestRepeats) const
{
    WriteOptionalText(writer, "animationType", type);
    WriteOptionalText(writer, "animationPath", path);
    for (const auto& [name, number] : kAnimationNumbers)
    {
        // Any negative number counts as unset, not just kUnset.
        if (this->*number >= 0)
            writer.WriteIntAttribute(name, this->*number);
    }
    // The threshold differs by caller. Save passes -98, so a count of -1 is written; SaveForGroup
    // passes 0, so it is not.
    if (repeats >= lowestRepeats)
        writer.WriteIntAttribute("animationRepeats", repeats);
}

void CommonAttributes::SetShortcut(const std::wstring& text)
{
    const auto kind = ClassifyLink(text);
    shortcut = kind ? text : std::wstring();
    // A text that is no link clears the shortcut but leaves the kind as it was. The kind therefore
    // means something only while `shortcut` is not empty.
    shortcutKind = kind.value_or(shortcutKind);
}

void CommonAttributes::Load(const TiXmlElement& element)
{
    XmlGetStringAttributeA(&element, "snaptohint", snapHint);
    XmlGetStringAttribute(&element, "comment", comment);
    XmlGetStringAttribute(&element, "metadatatoken", metadataToken);
    SetShortcut(XmlGetStringAttributeOrDefault(&element, "shortcut", L""));
    ReadSwitch(element, "shortcutArea", shortcutArea);
    XmlGetStringAttribute(&element, "PrometheanData", foreignData);

    float fraction = 0;
    // "stroke-opacity" is tried only if "opacity" cannot be read. With neither, the opacity stays
    // as it was.
    if (SUCCEEDED(ReadNumber(element, "opacity", fraction)) ||
        SUCCEEDED(ReadNumber(element, "stroke-opacity", fraction)))
        opacity = OpacityFromFraction(fraction);

    // A plain 1 is a flag, not a set of bits.
    const int locked = XmlGetIntAttributeWithDefault(&element, "locked", 0);
    // The widened value is what SaveLock writes later, so a loaded 1 goes out as kLockAll.
    lock = locked == 1 ? kLockAll : locked;
    cloner = XmlGetIntAttributeWithDefault(&element, "cloner", 0) != 0;

    XmlGetStringAttribute(&element, "soundtoken", soundToken);
    ReadSwitch(element, "soundlaunch", soundLaunch);
    for (const auto& [name, script] : kEventScripts)
        XmlGetStringAttribute(&element, name, this->*script);
    animation.Load(element);
    // Save writes `id`, so this identifier is not written back unless it is also assigned there.
    XmlGetStringAttribute(&element, "xml:id", loadedId);
    XmlGetIntAttribute(&element, "downloadtag", downloadTag);
    for (const auto& [name, text] : kInkSourceTexts)
        inkSource.*text = XmlGetStringAttributeOrDefault(&element, name, L"");
}

void CommonAttributes::Save(SaveMode mode, IQuelmXMLWriter& writer, const std::string& transform) const
{
    if (!snapHint.empty())
        writer.WriteAttribute("snaptohint", snapHint);
    WriteOptionalText(writer, "comment", comment);
    // Only this mode drops the token; the comment before it is written in every mode.
    if (mode != SaveMode::NoMetadata)
        WriteOptionalText(writer, "metadatatoken", metadataToken);
    if (mode != SaveMode::Svg)
        SaveShortcut(writer);
    // Written unconditionally, unlike its neighbours.
    writer.WriteAttribute("transform", transform);
    // Left out at full opacity, which is also what a new object starts with when Load finds no
    // attribute.
    if (opacity != kAnnotationOpaque)
        writer.WriteFloatAttribute("opacity", FractionFromOpacity(opacity));
    SaveLock(writer);
    WriteOptionalText(writer, "PrometheanData", foreignData);
    SaveSound(mode, writer);
    for (const auto& [name, script] : kEventScripts)
        WriteOptionalText(writer, name, this->*script);
    animation.Save(writer, AnimationSettings::kRepeatsUnset + 1);
    WriteOptionalText(writer, "xml:id", id);
    if (downloadTag != kNoTag)
        writer.WriteIntAttribute("downloadtag", downloadTag);
}

// The transform goes under "iwx_transform", the name CCompoundAnnotation::LoadFromXml reads.
// Opacity, scripts, snap hint, metadata token and download tag are not written for a group, and
// the mode affects only the sound.
void CommonAttributes::SaveForGroup(SaveMode mode, IQuelmXMLWriter& writer, const std::string& transform) const
{
    SaveShortcut(writer);
    animation.Save(writer, 0);
    WriteOptionalText(writer, "xml:id", id);
    SaveLock(writer);
    SaveSound(mode, writer);
    WriteOptionalText(writer, "comment", comment);
    writer.WriteAttribute("iwx_transform", transform);
}

void CommonAttributes::SaveInkSource(IQuelmXMLWriter& writer) const
{
    for (const auto& [name, text] : kInkSourceTexts)
        WriteOptionalText(writer, name, inkSource.*text);
}

void CommonAttributes::SaveShortcut(IQuelmXMLWriter& writer) const
{
    // The area flag belongs to the shortcut and is not saved without one.
    if (shortcut.empty())
        return;
    writer.WriteAttributeW("shortcut", shortcut);
    writer.WriteBoolAttribute("shortcutArea", shortcutArea);
}

void CommonAttributes::SaveLock(IQuelmXMLWriter& writer) const
{
    // Zero is left out, and Load takes a missing attribute as zero.
    if (lock != 0)
        writer.WriteIntAttribute("locked", lock);
    WriteFlag(writer, "cloner", cloner);
}

void CommonAttributes::SaveSound(SaveMode mode, IQuelmXMLWriter& writer) const
{
    // These two modes drop the launch flag together with the token.
    if (soundToken.empty() || mode == SaveMode::Portable || mode == SaveMode::Board)
        return;
    writer.WriteAttributeW("soundtoken", soundToken);
    writer.WriteBoolAttribute("soundlaunch", soundLaunch);
}
