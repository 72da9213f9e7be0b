// What every annotation carries besides its geometry. Most of it only travels: this program does not act on it.
#pragma once

#include "annotation/AnnotationTypes.h"
#include "annotation/Links.h"

class IQuelmXMLWriter;
class TiXmlElement;

struct AnimationSettings
{
    static constexpr int kUnset = -1;
    static constexpr int kRepeatsUnset = -99;

    std::wstring type;
    std::wstring path;
    int speed = kUnset;
    int options = kUnset;
    int occurs = kUnset;
    int repeats = kRepeatsUnset;

    // An empty type, or "none", also unsets the numbers.
    void SetType(const std::wstring& newType);
    void Load(const TiXmlElement& element);
    void Save(IQuelmXMLWriter& writer, int lowestRepeats) const;
};

struct CommonAttributes
{
    static constexpr int kNoTag = -1;

    std::wstring id;
    std::wstring loadedId;
    SInkSource inkSource;
    int pageSerial = kNoTag;
    int downloadTag = kNoTag;
    int opacity = kAnnotationOpaque;
    int lock = 0;
    bool cloner = false;
    bool attachment = false;

    std::wstring shortcut;
    LinkKind shortcutKind = LinkKind::Web;
    // The whole annotation is the link, or plays the sound.
    bool shortcutArea = false;
    bool soundLaunch = false;
    bool showShortcutIcon = false;
    std::wstring soundToken;

    std::string snapHint;
    std::wstring comment;
    std::wstring metadataToken;
    std::wstring foreignData;
    std::wstring onClick;
    std::wstring onMouseUp;
    std::wstring onMouseMove;
    std::wstring onMouseDown;
    AnimationSettings animation;

    // A text that is no link leaves no shortcut.
    void SetShortcut(const std::wstring& text);
    bool HasShortcutIcon() const { return !shortcut.empty() && (!shortcutArea || showShortcutIcon); }
    bool HasSoundIcon() const { return !soundToken.empty() && (!soundLaunch || (!shortcut.empty() && shortcutArea)); }

    // Sets `loadedId`, but not `id`.
    void Load(const TiXmlElement& element);
    void Save(SaveMode mode, IQuelmXMLWriter& writer, const std::string& transform) const;
    // A group writes fewer attributes, in another order.
    void SaveForGroup(SaveMode mode, IQuelmXMLWriter& writer, const std::string& transform) const;
    void SaveInkSource(IQuelmXMLWriter& writer) const;

private:
    void SaveShortcut(IQuelmXMLWriter& writer) const;
    void SaveLock(IQuelmXMLWriter& writer) const;
    void SaveSound(SaveMode mode, IQuelmXMLWriter& writer) const;
};
