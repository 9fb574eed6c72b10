// The frame tick: the background, then the current stage's pieces, captions and animations.
#include "app/VantorDlg.h"

int captionSweep = 0;

namespace {

int Trunc(double factor, int size) { return static_cast<int>(factor * size); }

// One step of one edge of the growing winner toward its target: a fifth of the way.
int GrowEdge(int e, int t) { return e == t ? e : e + (t - e) / 5; }

} // namespace

void CVantorDlg::DrawBackground(CCanvas& dc, int W, int H)
{
    // The picture is the same every tick, so it is scaled once per client size and then copied.
    if (m_backScaled.GetWidth() != W || m_backScaled.GetHeight() != H || m_backScaled.IsNull())
        m_backScaled = ScaleImage(m_imgBack, W, H);
    m_backScaled.Draw(dc, 0, 0);
}

void CVantorDlg::DrawButton(CCanvas& dc, int row)
{
    const int cellW = m_imgButtons.GetWidth() / 3, cellH = m_imgButtons.GetHeight() / 2;
    m_imgButtons.Draw(dc, buttonRect.left, buttonRect.top, buttonRect.Width(), buttonRect.Height(),
        buttonState * cellW, row * cellH, cellW, cellH);
}

void CVantorDlg::DrawPrizeCaption(CCanvas& dc, int W, int H)
{
    if (!currentPrizeName.empty())
        DrawCaption(dc, Trunc(0.7, W), Trunc(0.1, H), "下面抽取“" + currentPrizeName + "”", captionSweep,
            W / 2, H / 5);
}

void CVantorDlg::ComposeFrame()
{
    const CRect rc = m_host.GetClientRect();
    const int W = rc.Width(), H = rc.Height();
    CCanvas& dc = m_memDC;
    DrawBackground(dc, W, H);
    const int stageCentreX = Trunc(0.7, W), stageCentreY = Trunc(0.5, H);
    bool drawn = true;
    switch (stage.load(std::memory_order_acquire)) {
    case StageLoad:
        DrawLoadProgress(dc, W, H);
        drawn = false; // it invalidates by itself while photos load
        break;
    case StageBoard:
        if (prizeCount < 1)
            stage = StageReady;
        else
            DrawBoardFrame(dc, W, H);
        drawn = false; // the board invalidates by itself
        break;
    case StageReady:
        DrawButton(dc, 0);
        ReadyStep();
        DrawStrip(dc, stripRect.left, stripRect.top, stripOffset, stripRect.Height());
        DrawPrizeCaption(dc, W, H);
        DrawCaption(dc, stageCentreX, stageCentreY, "请按下按钮开始抽奖", captionSweep, W / 2, H / 4);
        break;
    case StageAccelerate:
        DrawButton(dc, 0);
        DrawStrip(dc, stripRect.left, stripRect.top, stripOffset, stripRect.Height());
        AccelerateStep();
        DrawPrizeCaption(dc, W, H);
        DrawCaption(dc, stageCentreX, stageCentreY, "抽奖开始,请稍候...", captionSweep, 0, 0);
        break;
    case StageFullSpeed:
        DrawStrip(dc, stripRect.left, stripRect.top, stripOffset, stripRect.Height());
        FullSpeedStep();
        DrawButton(dc, 1);
        DrawPrizeCaption(dc, W, H);
        DrawCaption(dc, stageCentreX, stageCentreY, "请按下按钮停止...", captionSweep, 0, 0);
        break;
    case StageDecelerate:
        DrawButton(dc, 1);
        DrawStrip(dc, stripRect.left, stripRect.top, stripOffset, stripRect.Height());
        DecelerateStep(W, H);
        if (!currentPrizeName.empty()) {
            DrawPrizeCaption(dc, W, H);
            DrawCaption(dc, stageCentreX, stageCentreY, "“" + currentPrizeName + "”马上就要产生了",
                captionSweep, W / 2, H / 5);
        } else {
            DrawCaption(dc, stageCentreX, stageCentreY, "大奖马上就要产生了", captionSweep, 0, 0);
        }
        break;
    case StageReveal:
        DrawReveal(dc, W, H);
        break;
    default:
        drawn = false;
        break;
    }
    if (drawn)
        m_host.Invalidate();
    captionSweep += 50;
    if (captionSweep > W)
        captionSweep = 0;
}

void CVantorDlg::DrawReveal(CCanvas& dc, int W, int H)
{
    if (zoomImage)
        zoomImage->Draw(dc, animRect);
    animRect.left = GrowEdge(animRect.left, revealRect.left);
    animRect.right = GrowEdge(animRect.right, revealRect.right);
    animRect.top = GrowEdge(animRect.top, revealRect.top);
    animRect.bottom = GrowEdge(animRect.bottom, revealRect.bottom);
    for (Particle& particle : particles) {
        particle.Draw(dc);
        particle.Step();
    }
    const CString name = selectedPhoto >= 0 ? photoNames[selectedPhoto] : CString();
    const CString text = currentPrizeName.empty() ? "恭喜 " + name + " 中奖"
                                                  : "恭喜 " + name + " 中“" + currentPrizeName + "”";
    const int height = animRect.bottom - animRect.top;
    DrawCaption(dc, W / 2, animRect.bottom - height / 10, text, captionSweep, Trunc(0.8, W), height / 5);
    if (revealTicks < 100)
        ++revealTicks;
    else
        DrawCaption(dc, Trunc(0.5, W), H - 50, stripTotal >= 1 ? "按下空格重新开始..." : "已经没有照片了...",
            captionSweep, 0, 0);
}
