// Input rules: the space bar, the start/stop button, the hand cursor. They only change state;
// the next frame tick shows the change.
#include "engine/DrawState.h"
#include "engine/Random.h"

namespace {

bool ButtonStage(int s) { return s >= StageReady && s <= StageDecelerate; }

} // namespace

void DrawState::StartStripAtRandom()
{
    oneStrip.speed = StartSpeed;
    oneStrip.stopTicks = 0;
    oneStrip.slowing = oneStrip.stopped = false;
    oneStrip.winner = -1;
    oneStrip.taken.clear();
    // Every position of the column equally likely: a remainder of one draw would favour the first
    // 32768 % stripTotal positions, and could never reach past 32767 in a long column.
    if (stripTotal > 0)
        stripOffset = static_cast<int>(RandomBelow(stripTotal));
}

bool DrawState::RoomNumberOpen() const
{
    return stage.load(std::memory_order_acquire) == StageBoard && stopPresses == 0 && !roomNumberSet;
}

bool DrawState::TypeRoomNumber(char key)
{
    // Twenty digits are more than any guest calls out, and still fit the screen.
    if (!RoomNumberOpen())
        return false;
    if (key >= '0' && key <= '9' && roomNumber.size() < 20) {
        roomNumber += key;
        return true;
    }
    if (key == '\b' && !roomNumber.empty() && boardZoomActive == 0) {
        roomNumber.pop_back();
        return true;
    }
    return false;
}

void DrawState::PressSpace(CSize client, CSize placeholder)
{
    switch (stage.load(std::memory_order_acquire)) {
    case StageBoard:
        // A number the room sees typed is either taken with Enter or taken back: the draw does not
        // begin beside it.
        if (stripTotal <= 0 || (!roomNumber.empty() && !roomNumberSet))
            return;
        // An enlarged board photo is put away first: the new winner is to fly into their own slot.
        boardZoomActive = 0;
        withdrawArmed = false;
        // Winners of a press of several still on their way are in their slots already: they land.
        winnerViews.clear();
        LayoutBoard(client, placeholder);
        if (const int n = WinnersNextPress(client); n > 1)
            SetOutReels(client, n);
        else
            reels.clear();
        stage = StageReady;
        StartStripAtRandom();
        break;
    case StageReady:
        if (stripTotal > 0) // with nobody left the strip could never reach full speed
            stage = StageAccelerate;
        break;
    case StageFullSpeed:
        PressStop(client);
        break;
    case StageReveal:
        PlaceWinner(client, placeholder);
        stage = StageBoard;
        break;
    default:
        break;
    }
}

bool DrawState::MovePointer(CPoint point)
{
    handCursor = 0;
    if (!ButtonStage(stage) || buttonState >= ButtonPressed)
        return false;
    if (!ButtonRect().PtInRect(point)) {
        buttonState = ButtonNormal;
        return false;
    }
    buttonState = ButtonHover;
    handCursor = IDC_HAND;
    return true;
}

bool DrawState::PressButton(CPoint point)
{
    handCursor = 0;
    if (!ButtonStage(stage) || !ButtonRect().PtInRect(point))
        return false;
    handCursor = IDC_HAND;
    buttonState = ButtonPressed;
    return true;
}

bool DrawState::ReleaseButton(CPoint point, CSize client)
{
    handCursor = 0;
    const int s = stage.load(std::memory_order_acquire);
    if (!ButtonStage(s) || buttonState != ButtonPressed || !ButtonRect().PtInRect(point))
        return false;
    buttonState = ButtonNormal;
    handCursor = IDC_HAND;
    if (s == StageReady) {
        if (stripTotal > 0)
            stage = StageAccelerate;
    } else if (s == StageFullSpeed) {
        PressStop(client);
    }
    return true;
}
