// Input: the space bar, the start/stop button, clicks on the board, the hand cursor.
// Handlers only change state; the next frame tick shows the change.
#include "app/VantorDlg.h"
#include "engine/Random.h"

namespace {

bool ButtonStage(int s) { return s >= StageReady && s <= StageDecelerate; }

// The shortest pools keep the run-time's one draw; a longer column needs every position reachable,
// or the photos whose names sort late could never be under the marker at the start.
int RandomStripStart(int stripTotal)
{
    if (stripTotal <= RandomMax + 1)
        return NextRandom() % stripTotal;
    return static_cast<int>(RandomBelow(stripTotal));
}

} // namespace

void CVantorDlg::OnKeyDown(unsigned key, unsigned, unsigned)
{
    if (key != VK_SPACE)
        return;
    switch (stage.load(std::memory_order_acquire)) {
    case StageBoard:
        if (stripTotal <= 0)
            return;
        LayoutBoard();
        stage = StageReady;
        stripOffset = RandomStripStart(stripTotal);
        break;
    case StageReady:
        stage = StageAccelerate;
        break;
    case StageFullSpeed:
        stage = StageDecelerate;
        LaunchFireworks();
        break;
    case StageReveal:
        PlaceWinner();
        stage = StageBoard;
        break;
    default:
        break;
    }
}

void CVantorDlg::OnMouseMove(unsigned, CPoint point)
{
    handCursor = 0;
    if (!ButtonStage(stage) || buttonState >= ButtonPressed)
        return;
    if (buttonRect.PtInRect(point)) {
        buttonState = ButtonHover;
        handCursor = IDC_HAND;
        m_host.SetCursor(IDC_HAND);
    } else {
        buttonState = ButtonNormal;
    }
}

void CVantorDlg::OnLButtonDown(unsigned, CPoint point)
{
    handCursor = 0;
    if (ButtonStage(stage) && buttonRect.PtInRect(point)) {
        handCursor = IDC_HAND;
        buttonState = ButtonPressed;
        m_host.SetCursor(IDC_HAND);
    }
}

void CVantorDlg::OnLButtonUp(unsigned flags, CPoint point)
{
    handCursor = 0;
    const int s = stage.load(std::memory_order_acquire);
    if (ButtonStage(s)) {
        if (buttonState == ButtonPressed && buttonRect.PtInRect(point)) {
            buttonState = ButtonNormal;
            handCursor = IDC_HAND;
            if (s == StageReady) {
                stage = StageAccelerate;
            } else if (s == StageFullSpeed) {
                stage = StageDecelerate;
                LaunchFireworks();
            }
            OnMouseMove(flags, point);
        }
    } else if (s == StageBoard) {
        ToggleBoardZoom(point);
    }
}

void CVantorDlg::OnSetCursor() { m_host.SetCursor(handCursor != 0 ? IDC_HAND : IDC_ARROW); }
