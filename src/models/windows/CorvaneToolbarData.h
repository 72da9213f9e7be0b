// The layout of the viewer's toolbar: which parts it shows, and where. All is in pixels, in the coordinates of the
// rectangle given to SetToolbarRect; a hidden part's rectangle is empty.
#pragma once

#include "framework/Geometry.h"
#include "models/Observer.h"
#include "protocol/ProtocolCodes.h"

namespace CorvaneClient
{

class CCorvaneToolbarData : public CObservable<>
{
public:
    bool IsToolbarShown() const { return m_toolbarShown; }
    bool AreAudioControlsShown() const { return m_audioShown; }
    bool AreVideoControlsShown() const { return m_videoShown; }
    bool IsDialButtonShown() const { return m_dialShown; }

    CRect GetToolbarRect() const { return m_toolbarRect; }
    CRect GetToolbarMenuRect() const { return m_menuRect; }
    CRect GetToolbarAudioRect() const { return m_audioRect; }
    CRect GetToolbarDialRect() const { return m_dialRect; }
    CRect GetToolbarVideoRect() const { return m_videoRect; }
    CRect GetToolbarShareRect() const { return m_shareRect; }

    // What the parts need.
    int GetToolbarWidth() const;

    // Every setter notifies. The toolbar takes the top of the rectangle.
    void SetToolbarRect(const CRect& rect) { SetAndLayOut(m_toolbarRect, rect); }
    void SetMenuButtonWidth(int width) { SetAndLayOut(m_menuButtonWidth, width); }
    void SetAudioContentWidth(int width) { SetAndLayOut(m_audioContentWidth, width); }

    // With the text's margins, without the button's icon.
    void SetShareTextWidth(int width) { SetAndLayOut(m_shareTextWidth, width); }
    void SetDialTextWidth(int width) { SetAndLayOut(m_dialTextWidth, width); }
    void SetVideoTextWidth(int width) { SetAndLayOut(m_videoTextWidth, width); }

    void SetToolbarShown(bool shown) { SetAndNotify(m_toolbarShown, shown); }
    void SetAudioControlsShown(bool shown) { SetAndLayOut(m_audioShown, shown); }
    void SetVideoControlsShown(bool shown) { SetAndLayOut(m_videoShown, shown); }
    void SetDialButtonShown(bool shown) { SetAndLayOut(m_dialShown, shown); }

    // A telephone bridge brings the dial button.
    void SetAudioType(AudioMode type);

private:
    template <class Value>
    void SetAndLayOut(Value& field, const Value& value)
    {
        field = value;
        LayOut();
        NotifyObservers();
    }

    void LayOut();

    CRect m_toolbarRect;
    CRect m_menuRect;
    CRect m_audioRect;
    CRect m_dialRect;
    CRect m_videoRect;
    CRect m_shareRect;
    int m_menuButtonWidth = 0;
    int m_audioContentWidth = 0;
    int m_shareTextWidth = 0;
    int m_dialTextWidth = 0;
    int m_videoTextWidth = 0;
    AudioMode m_audioType = AudioMode::Computer;
    bool m_toolbarShown = false;
    bool m_audioShown = false;
    bool m_videoShown = false;
    bool m_dialShown = false;
};

using ICorvaneToolbarModel = const CCorvaneToolbarData;
using ICorvaneToolbarObserver = CObserver<CCorvaneToolbarData>;

} // namespace CorvaneClient
