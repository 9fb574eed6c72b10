// The frame tick: the frame painted and shown, the draw stepped, and the winners' photos decoded
// while their strips stand still.
#include "app/VantorDlg.h"

#include <utility>

void CVantorDlg::ComposeFrame()
{
    const CSize client = ClientSize();
    ResumeIfDue();
    SeedIfDue();
    WatchList();
    const int s = draw.stage.load(std::memory_order_acquire);
    if (m_painter.PaintFrame(m_memDC, draw, s, client))
        m_host.Invalidate();
    if (s == StageLoad) {
        // The loader may store StageBoard meanwhile: the board's steps wait for its first frame.
        draw.AdvanceSweep(client.cx);
        draw.sound.Step(SoundTargets(draw));
        ShowOperatorView();
        return;
    }
    const TickReport report = draw.AdvanceFrame(client, Enlarger(client), [this](int photo, CSize box) {
        return m_winnerPhotos.Take(photo, { box, false });
    });
    // Each winner is written the moment their strip stops, before the reveal's first frame: an Esc
    // during the fireworks loses nothing.
    for (const DrawnWinner& won : report.stopped) {
        m_results.Record(won);
        m_wins.push_back(won);
    }
    if (report.revealBegan)
        m_sound->Restart(SoundFanfare);
    m_sound->Apply(draw.sound.Gains());
    m_winnerPhotos.Prefetch(WinnersKnown(draw, client));
    m_results.Retry();
    ShowOperatorView();
}

void CVantorDlg::ShowOperatorView()
{
    const CSize size = m_host.OperatorViewSize();
    if (size.cx <= 0 || size.cy <= 0)
        return;
    const CString& path = m_results.File().Path();
    const size_t slash = path.find_last_of("/\\");
    OperatorPage page = ReadOperatorPage(draw, m_wins, m_armed,
        slash == CString::npos ? path : path.substr(slash + 1), m_results.File().Pending());
    if (page.armed < 0 || !page.winners[static_cast<size_t>(page.armed)].withdrawable) {
        m_armed.reset(); // the winner asked about is in no slot the view may withdraw from now
        page.armed = -1;
    }
    const bool resized = m_operatorDC.Width() != size.cx || m_operatorDC.Height() != size.cy;
    if (page == m_operatorPage && !resized)
        return;
    if (resized)
        m_operatorDC = CCanvas(size.cx, size.cy);
    DrawOperatorPage(m_operatorDC, page);
    m_operatorPage = std::move(page);
    m_host.PresentOperatorView(m_operatorDC);
}

void CVantorDlg::OnOperatorPaint()
{
    if (m_operatorDC.Width() > 0)
        m_host.PresentOperatorView(m_operatorDC);
}

EnlargePhoto CVantorDlg::Enlarger(CSize client)
{
    return [this, client](int photo) { return m_winnerPhotos.Take(photo, { client, true }); };
}
