#include "client/connection/NoticeLayout.h"

#include "localisation/LocalizedString.h"

namespace CorvaneClient
{

void LayOutNotice(CWindow dialog, CLayout& content)
{
    const CWindow ok = dialog.GetDlgItem(IDOK);
    ok.SetText(LoadLocalizedString(L"OK"));

    CLayoutColumn column;
    column.AddLayout(content, kNoticeMargin);
    column.AddWindow(ok, kNoticeMargin, false, AutoSize::Button);
    CLayoutRow frame;
    frame.AddLayout(column, kNoticeMargin);
    frame.SetOrigin(kNoticeMargin, kNoticeMargin, true);
    frame.FitDialogToLayout(dialog);

    const CRect button = ok.GetRectInParent();
    ok.SetPosition({(dialog.GetClientRect().Width() - button.Width()) / 2, button.top});
}

} // namespace CorvaneClient
