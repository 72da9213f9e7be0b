/*
 * Runs a button that shows and changes the annotation tool of one window, the one whose key the
 * display information gives. Clicks and the settings dialog only pass requests to the current tool
 * controller; the look follows when the model reports a change, through OnCurrentToolUpdate and
 * ShowTool. Changes in the control settings switch the pen button on or off and can put the tool
 * back to the cursor. The subscriptions last from WM_CREATE to WM_DESTROY.
 */
#include "client/conference/ToolButton.h"

#include "annotation/AnnProp.h"
#include "annotation/PageFormat.h"
#include "client/conference/ConfigureToolDlg.h"
#include "controllers/ControllerManager.h"
#include "controllers/annotation/CurrentToolController.h"
#include "controllers/meeting/ControlSettingsController.h"
#include "foundation/Log.h"
#include "graphics/GraphicsContext.h"
#include "models/InputStreamId.h"
#include "models/display/DisplayInfo.h"
#include "resources/common/CommonIds.h"
#include "resources/tools/ToolsIds.h"

namespace CorvaneClient
{
namespace
{

// One short stroke, fitted into the button under its picture.
#define SAMPLE_POINTS                                                                                                  \
    "10.0,24.2 10.5,24.3 11.4,24.5 12.0,24.6 12.4,24.7 13.0,24.8 13.3,24.8 14.0,24.9 14.3,24.9 15.0,25.0 15.3,25.0 "   \
    "16.0,25.0 16.3,25.0 17.0,25.0 19.0,24.9 "
// Both samples share their points and differ in width, opacity and the highlighter mark. The
// stroke of "none" is only a start, as DrawToolSample sets the tool's colour before each drawing;
// it does not pass on the tool's width.
constexpr char kPenSampleXml[] = "<polyline fill=\"none\" points=\"" SAMPLE_POINTS
                                 "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke=\"none\" "
                                 "stroke-width=\"2\" transform=\"rotate(0.00,14.50,24.73)\" />";
constexpr char kHighlighterSampleXml[] = "<polyline fill=\"none\" points=\"" SAMPLE_POINTS
                                         "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" hilighter=\"1\" "
                                         "stroke=\"none\" stroke-width=\"4\" transform=\"rotate(0.00,14.50,24.73)\" "
                                         "opacity=\"0.50\" />";
#undef SAMPLE_POINTS

// Where the stroke lies in the button's client area.
constexpr float kSampleInsetLeft = 4;
constexpr float kSampleInsetTop = 4;
constexpr float kSampleInsetRight = 6;
constexpr float kSampleInsetBottom = 4;
constexpr float kSampleScale = 1.0f;

CControllerManager& Manager()
{
    return *g_pControllerManager;
}

// The mark of a drawing tool, which the samples draw, is kept apart from the eraser.
bool IsDrawingOrCursor(ToolClass tool)
{
    return tool == ToolClass::Cursor || tool == ToolClass::Pen;
}

AnnotationPtr LoadSample(const char* xml, const wchar_t* logFormat)
{
    LogTrace(logFormat, xml);
    AnnotationPtr sample;
    LoadAnnotationFromXmlString(xml, sample);
    return sample;
}

} // namespace

CToolButton::CToolButton(const CDisplayInfo& displayInfo, Kind kind) : m_displayInfo(displayInfo), m_kind(kind)
{
    On<WM_CREATE>(&CToolButton::OnCreate);
    On<WM_DESTROY>(&CToolButton::OnDestroy);
    On<WM_LBUTTONUP>(&CToolButton::OnLButtonUp);
    On<WM_LBUTTONDBLCLK>(&CToolButton::OnLButtonDblClk);
}

int CToolButton::GetWindowKey() const
{
    return m_displayInfo.GetWindowKey();
}

int CToolButton::OnCreate()
{
    if (Default() == -1)
    {
        LogError(L"Error: CToolButton::OnCreate Failed");
        return -1;
    }
    m_penSample = LoadSample(kPenSampleXml, L"Creating pen annotation object using xml string %S");
    m_highlighterSample =
        LoadSample(kHighlighterSampleXml, L"Creating highlighter annotation object using xml string %S");
    SetImageResource(IsPen() ? IDB_TOOL_PEN : IDB_TOOL_POINTER);
    m_currentTool.Subscribe(Manager().GetCurrentToolController(false), NotifyNow::Yes);
    m_controlSettings.Subscribe(Manager().GetControlSettingsController(false), NotifyNow::Yes);
    // ShowTool uses the controller without a null check, so it may run only once the subscription
    // stands.
    if (m_currentTool.IsSubscribed())
        ShowTool();
    return 0;
}

void CToolButton::OnDestroy()
{
    // Unsubscribed first, so that no update reaches a button whose window is going away.
    m_currentTool.Unsubscribe();
    m_controlSettings.Unsubscribe();
    Default();
}

void CToolButton::OnLButtonUp(UINT keys, CPoint point)
{
    // ReleaseClick is asked first, so it sees the release even when the button is inactive.
    if (ReleaseClick(keys, point) && !IsInactive())
        OnToolButtonClicked();
}

void CToolButton::OnToolButtonClicked()
{
    CCurrentToolController* const tools = Manager().GetCurrentToolController(false);
    if (!tools)
        return;
    if (!IsPen())
        return tools->SelectCursor(GetWindowKey());
    // The highlighter also counts as ToolClass::Pen, so a click while either is in use changes
    // nothing. From the cursor or the eraser, the click selects the pen tab.
    if (Manager().CanUseAnnotationTools(true) && tools->GetModel().GetToolClass(GetWindowKey()) != ToolClass::Pen)
        tools->SelectPenTab(GetWindowKey());
}

// The pen's settings, for the pen or the highlighter that the pen button stands for.
void CToolButton::OnLButtonDblClk(UINT, CPoint)
{
    CCurrentToolController* const tools = Manager().GetCurrentToolController(false);
    if (!IsPen() || IsInactive() || !tools || !Manager().CanUseAnnotationTools(true))
        return;
    // Copied before the dialog opens, because this button may be deleted while it runs. After
    // DoModal only locals and the global manager may be used, and the tool class is read again
    // from the model.
    const int window = GetWindowKey();
    const ICurrentToolModel& model = tools->GetModel();
    CConfigureToolDlg dialog(model.GetToolWidth(window), model.IsHighlighter(window), model.GetToolColor(window), *this,
                             CConfigureToolDlg::kNoDisplayIndex);
    if (dialog.DoModal() != IDOK)
        return;
    // The button may have gone with the dialog's loop; the controller is looked up again.
    if (CCurrentToolController* const after = g_pControllerManager->GetCurrentToolController(false))
        after->HandleChangePen(
            {after->GetModel().GetToolClass(window), dialog.GetPenWidth(), dialog.GetColor(), dialog.IsTransparent()},
            window);
}

void CToolButton::DrawButton(const DRAWITEMSTRUCT& item, CDC dc)
{
    // The order gives the layers: the face, then the stroke, then the picture on top. The stroke
    // is left out while the eraser is the tool.
    DrawFace(item, dc);
    const CCurrentToolController* const tools = Manager().GetCurrentToolController(false);
    if (IsPen() && tools && Manager().CanUseAnnotationTools(false) &&
        IsDrawingOrCursor(tools->GetModel().GetToolClass(GetWindowKey())))
        DrawToolSample(dc, item.rcItem);
    DrawContent(item, dc);
}

void CToolButton::DrawToolSample(CDC dc, const CRect& client)
{
    const int saved = ::SaveDC(dc);
    const std::shared_ptr<QDGraphicsContext> context = CreateQDGraphicsContext(dc);
    if (!context || !context->GetGdiGraphics())
    {
        ::RestoreDC(dc, saved);
        return;
    }
    context->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);

    // DrawButton has already found the controller, which this line relies on.
    const ICurrentToolModel& model = Manager().GetCurrentToolController()->GetModel();
    const AnnotationPtr& sample = model.IsHighlighter(GetWindowKey()) ? m_highlighterSample : m_penSample;
    if (sample)
    {
        sample->SetProperty(CColorProp(PropertyId::StrokeColor, model.GetToolColor(GetWindowKey())));
        // In a client area of 40 by 40 starting at 0,0, the stroke is fitted between 4,4 and
        // 34,36.
        sample->SetCorners(client.left + kSampleInsetLeft, client.top + kSampleInsetTop,
                           client.right - kSampleInsetRight, client.bottom - kSampleInsetBottom);
        sample->DrawInRect(*context, nullptr, false, kSampleScale);
    }
    ::RestoreDC(dc, saved);
}

void CToolButton::OnCurrentToolUpdate(CurrentToolHint, const SToolUpdateData& data)
{
    if (data.windowIndex == kNoWindowKey)
        return LogError(L"CToolButton received Current Tool Data Change with NULL data.");
    // Updates for other windows are normal and are dropped silently. The data serves only as this
    // filter; ShowTool reads the state from the model.
    if (!IsValidWindowIndex(data.windowIndex) || data.windowIndex != GetWindowKey())
        return;
    ShowTool();
}

// Pressed while its tool is chosen; the pen button shows which drawing tool it is.
void CToolButton::ShowTool()
{
    const ToolClass tool = Manager().GetCurrentToolController()->GetModel().GetToolClass(GetWindowKey());
    if (IsPen())
    {
        // With the cursor, the pen button is not pressed but keeps the picture of the pen or
        // highlighter; with the eraser, it is pressed and shows the eraser.
        SetPressed(tool != ToolClass::Cursor);
        if (!IsDrawingOrCursor(tool))
            SetImageResource(IDB_TOOL_ERASER);
        else
            SetImageResource(Manager().GetCurrentToolController()->GetModel().IsHighlighter(GetWindowKey())
                                 ? IDB_TOOL_HIGHLIGHTER
                                 : IDB_TOOL_PEN);
    }
    else
    {
        SetPressed(tool == ToolClass::Cursor);
    }
    // A new colour alone changes neither the picture nor the pressed state, yet the stroke must be
    // redrawn.
    Invalidate(false);
}

void CToolButton::OnControlSettingsUpdate(ControlSettingsHint hint)
{
    if (!IsPen())
        return;
    // When the right to annotate or the ink is withdrawn, a drawing tool must not stay chosen, so
    // the window goes back to the cursor.
    if ((hint == ControlSettingsHint::Annotate || hint == ControlSettingsHint::Ink) &&
        !Manager().CanUseAnnotationTools(true))
    {
        if (CCurrentToolController* const tools = Manager().GetCurrentToolController(false))
            tools->SelectCursor(GetWindowKey());
    }
    const IControlSettingsModel& settings = *m_controlSettings.GetModel();
    const bool mayAnnotate = settings.IsAnnotateAllowed() || Manager().IsLocalUserOwnerOrPresenter();
    // Ink must be enabled for everyone, the presenter included. With ink on but annotating not
    // allowed, the button stays active only for the owner or presenter.
    SetInactive(!(settings.IsInkEnabled() && mayAnnotate));
    Invalidate(false);
}

} // namespace CorvaneClient
