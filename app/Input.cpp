// The window's input handlers: each gathers the facts, calls the draw's rule, then tells the desktop.
#include "app/VantorDlg.h"
#include "assets/Fingerprint.h"
#include "assets/Sounds.h"
#include "os/Files.h"
#include "os/Messages.h"
#include "os/Process.h"

#include <cstdio>

void CVantorDlg::OnKeyDown(unsigned key, unsigned, unsigned flags)
{
    ResumeIfDue();
    SeedIfDue();
    // A blanked screen comes back with any key, which does nothing else.
    if (draw.blanked) {
        draw.blanked = false;
        return;
    }
    if (PressSoundKey(key))
        return; // a Delete asked for stays asked
    m_armed.reset(); // so does the operator's view
    // Before the evening's first draw the board takes the number a guest calls out: digits, Delete
    // for the last one, Enter once it has six.
    if ((key >= '0' && key <= '9') || (key == VK_DELETE && (flags & KF_REPEAT) == 0)) {
        if (draw.TypeRoomNumber(key == VK_DELETE ? '\b' : static_cast<char>(key)))
            return;
    } else if (key == VK_RETURN && draw.RoomNumberOpen() && IsRoomNumber(draw.roomNumber)) {
        TakeRoomNumber(draw.roomNumber);
        return;
    }
    // A withdrawal takes two presses of their own: a held Delete's auto-repeat is neither a second
    // press nor another key. The space bar keeps its auto-repeat.
    if (key == VK_DELETE && (flags & KF_REPEAT) != 0)
        return;
    if (key == VK_DELETE) {
        if (const std::optional<DrawnWinner> withdrawn
            = draw.PressDelete(ClientSize(), m_skins.PlaceholderSize()))
            RecordWithdrawal(*withdrawn);
        return;
    }
    draw.CancelWithdraw(); // any other key: the winner stays
    // A presenter's remote: its "next" is the space bar, its "blank screen" blacks the screen; its
    // "back" and "start show" (Page Up, Left, P, F5) change nothing.
    if (key == 'B' || key == VK_OEM_PERIOD) {
        draw.blanked = true;
        return;
    }
    if (key == VK_NEXT || key == VK_RIGHT || key == 'N')
        key = VK_SPACE;
    // The list read again on the operator's word, a key no remote sends.
    if (key == 'L') {
        WatchList(true);
        return;
    }
    if (key == VK_SPACE && draw.stage.load(std::memory_order_acquire) == StageBoard && !draw.notice.empty()
        && (draw.notice == m_results.ResumeNotice() || (m_listNoticeGoes && draw.notice == m_listNotice)))
        draw.notice.clear(); // seen: the room's draw begins
    if (key == VK_SPACE)
        draw.PressSpace(ClientSize(), m_skins.PlaceholderSize());
}

bool CVantorDlg::PressSoundKey(unsigned key)
{
    if (key == 'M')
        draw.sound.ToggleMute();
    // Up and Down are left to the remotes that send them for "back" and "next".
    else if (key == VK_ADD || key == VK_OEM_PLUS)
        draw.sound.ChangeVolume(1);
    else if (key == VK_SUBTRACT || key == VK_OEM_MINUS)
        draw.sound.ChangeVolume(-1);
    else
        return false;
    m_sound->Apply(draw.sound.Gains()); // heard at once, not a tick later
    if (!WriteSoundSetting(EventDir(), { draw.sound.volume, draw.sound.muted }) && !m_soundSettingFailed) {
        m_soundSettingFailed = true;
        Tell(Tr("the volume cannot be kept for the next start ({0}sound.txt: {1})",
            { EventDir(), LastErrorText() }));
    }
    return true;
}

void CVantorDlg::OnMouseMove(unsigned, CPoint point)
{
    if (draw.MovePointer(point))
        m_host.SetCursor(IDC_HAND);
}

void CVantorDlg::OnLButtonDown(unsigned, CPoint point)
{
    ResumeIfDue();
    if (draw.PressButton(point))
        m_host.SetCursor(IDC_HAND);
}

void CVantorDlg::OnLButtonUp(unsigned flags, CPoint point)
{
    ResumeIfDue();
    const CSize client = ClientSize();
    if (draw.ReleaseButton(point, client))
        OnMouseMove(flags, point); // the button shows its hover look at once
    else if (draw.stage.load(std::memory_order_acquire) == StageBoard)
        draw.ToggleBoardZoom(point, client, Enlarger(client));
}

void CVantorDlg::RecordWithdrawal(const DrawnWinner& withdrawn)
{
    m_results.Withdraw(withdrawn);
    // This run is in the record now, with its seed: no number from the room replaces it.
    draw.roomNumberSet = true;
    draw.roomNumber.clear();
}

void CVantorDlg::OnOperatorClick(CPoint point)
{
    ResumeIfDue();
    // The page as the operator sees it: the first click on a winner's button asks, the second on
    // the same button withdraws; a click anywhere else takes the question back.
    const std::vector<CRect> buttons
        = OperatorWithdrawButtons(m_host.OperatorViewSize(), m_operatorPage.winners.size());
    std::optional<DrawnWinner> armed;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const OperatorWinner& row = m_operatorPage.winners[i];
        if (!buttons[i].PtInRect(point) || !row.withdrawable)
            continue;
        if (m_armed != row.won)
            armed = row.won;
        else if (const std::optional<DrawnWinner> withdrawn
            = draw.WithdrawWinner(row.won.prize, row.won.slot, ClientSize(), m_skins.PlaceholderSize()))
            RecordWithdrawal(*withdrawn);
        break;
    }
    m_armed = armed;
    ShowOperatorView();
}

void CVantorDlg::OnSetCursor() { m_host.SetCursor(draw.handCursor != 0 ? IDC_HAND : IDC_ARROW); }
