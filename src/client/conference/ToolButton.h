// The tab's two annotation tool buttons. The pointer button puts the display's tool back to the mouse pointer and looks
// pressed while it is the tool. The pen button chooses the pen or the highlighter, opens the pen's settings on a
// double-click, looks pressed while any drawing tool or the eraser is the tool, shows which one, and draws a stroke in
// the pen's colour under its picture. User-interface thread.
#pragma once

#include "annotation/Annotation4Base.h"
#include "controls/FollowingObserver.h"
#include "controls/TextIconButton.h"
#include "models/annotation/CurrentTool.h"
#include "models/meeting/ControlSettings.h"

namespace CorvaneClient
{

class CDisplayInfo;

class CToolButton : public CTextIconButton
{
public:
    enum class Kind
    {
        Pointer = 0,
        Pen = 1
    };

    // The display information is the tab's and must outlive the button.
    CToolButton(const CDisplayInfo& displayInfo, Kind kind);

    Kind GetKind() const { return m_kind; }

private:
    int OnCreate();
    void OnDestroy();
    void OnLButtonUp(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnToolButtonClicked();
    void DrawButton(const DRAWITEMSTRUCT& item, CDC dc) override;
    void DrawToolSample(CDC dc, const CRect& client);

    void OnCurrentToolUpdate(CurrentToolHint hint, const SToolUpdateData& data);
    void ShowTool();
    void OnControlSettingsUpdate(ControlSettingsHint hint);

    int GetWindowKey() const;
    bool IsPen() const { return m_kind == Kind::Pen; }

    const CDisplayInfo& m_displayInfo;
    const Kind m_kind;
    AnnotationPtr m_penSample;
    AnnotationPtr m_highlighterSample;

    ICurrentToolObserver m_currentTool{this, &CToolButton::OnCurrentToolUpdate};
    CFollowingObserver<CControlSettings> m_controlSettings{this, &CToolButton::OnControlSettingsUpdate};
};

} // namespace CorvaneClient
