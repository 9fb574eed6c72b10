// The window's input handlers: each gathers the facts, calls the draw's rule, then tells the desktop.
#include "app/VantorDlg.h"

void CVantorDlg::OnKeyDown(unsigned key, unsigned, unsigned)
{
    ResumeIfDue();
    if (key == VK_DELETE) {
        if (const std::optional<DrawnWinner> withdrawn = PressDelete(ClientSize(), PlaceholderSize()))
            RecordWithdrawal(*withdrawn);
        return;
    }
    CancelWithdraw(); // any other key: the winner stays
    if (key == VK_SPACE)
        PressSpace(ClientSize(), PlaceholderSize());
}

void CVantorDlg::OnMouseMove(unsigned, CPoint point)
{
    if (MovePointer(point))
        m_host.SetCursor(IDC_HAND);
}

void CVantorDlg::OnLButtonDown(unsigned, CPoint point)
{
    ResumeIfDue();
    if (PressButton(point))
        m_host.SetCursor(IDC_HAND);
}

void CVantorDlg::OnLButtonUp(unsigned flags, CPoint point)
{
    ResumeIfDue();
    const CSize client = ClientSize();
    if (ReleaseButton(point, client))
        OnMouseMove(flags, point); // the button shows its hover look at once
    else if (stage.load(std::memory_order_acquire) == StageBoard)
        ToggleBoardZoom(
            point, client, [this, client](int photo) { return DecodeEnlarged(thumbPaths[photo], client); });
}

void CVantorDlg::OnSetCursor() { m_host.SetCursor(handCursor != 0 ? IDC_HAND : IDC_ARROW); }
