// The modal dialog in which the user picks the pen's colour, width and transparency. The caller gives it the pen as
// it is and, after IDOK, reads the choice back and applies it; the dialog itself changes no model. User-interface
// thread.
#pragma once

#include "client/conference/SampleStatic.h"
#include "controllers/server/KeepAliveSender.h"
#include "controls/AutoHatching.h"
#include "controls/ColorStatic.h"
#include "foundation/Timerable.h"
#include "framework/Controls.h"

#include <optional>

namespace CorvaneClient
{

class CConfigureToolDlg : public CAutoHatchingDialog, private CTimerable
{
public:
    static constexpr int kMinimumWidth = 1;
    static constexpr int kMaximumWidth = 32;
    static constexpr int kNoDisplayIndex = -1;
    static constexpr int kGridColumns = 4;

    // The dialog opens on the monitor of the display index, when there is such a monitor, else over its parent.
    CConfigureToolDlg(int width, bool transparent, COLORREF color, CWindow parent, int displayIndex);
    ~CConfigureToolDlg() override;

    // The choice, after IDOK.
    int GetPenWidth() const { return m_width; }
    bool IsTransparent() const { return m_transparent; }
    COLORREF GetColor() const { return m_color; }

    // The leading number of a width's text, "12 px" giving 12; 0 when it does not start with one.
    static int ParseWidth(const std::wstring& text);
    // The cell of the grid at a point of the dialog's client area.
    int HitTestSwatch(CPoint point) const;
    CRect GetSwatchGridRect() const;
    int GetSelectedSwatch() const { return m_selectedSwatch; }

private:
    enum Timer
    {
        DoubleClickTimer = 0
    };
    static constexpr UINT kDoubleClickReleaseMs = 500;

    bool OnInitDialog() override;
    void OnOK() override { AcceptValues(); }
    void UpdateTextsAndLayout();
    void FillWidthList();
    void SetTexts();
    void LayOut();
    void PlaceDialog();

    void AcceptValues();
    void OnTransparentClicked();
    void OnWidthSelChange();
    void OnWidthEditChange();
    void OnMoreColors();
    void OnPaint();
    void PaintSwatch(CDC dc, int index, CRect cell) const;
    void OnLButtonDown(UINT keys, CPoint point);
    void OnLButtonDblClk(UINT keys, CPoint point);
    void OnLButtonUp(UINT keys, CPoint point);
    void OnMove();
    void OnTimer(int timerId) override;

    void SelectColor(COLORREF color);
    void ApplyTransparentBoxForColor(COLORREF color);
    void RepaintGrid();
    CRect GetSwatchCell(int index) const;

    CKeepAliveSender m_keepAlive;
    CSampleStatic m_sample;
    CColorStatic m_colorSwatch;
    CComboBox m_widthList;
    CButton m_transparentBox;
    CButton m_swatchGrid;
    CButton m_moreColors;
    CButton m_ok;
    CButton m_cancel;
    CStatic m_colorGroup;
    CStatic m_widthGroup;
    CStatic m_effectsGroup;
    CStatic m_sampleGroup;

    int m_width;
    bool m_transparent;
    CWindow m_parent;
    COLORREF m_color;
    int m_displayIndex;
    int m_selectedSwatch = -1;
    bool m_doubleClicked = false;
};

} // namespace CorvaneClient
