// Test fixtures.
#include "tests/support/Fixtures.h"

#include "os/ExeDir.h"
#include "tools/ImageFiles.h"

#include <cstdlib>
#include <filesystem>
#include <random>

// A path of ours as the standard library takes it: UTF-8 on Windows, whatever the C library's
// locale; elsewhere the bytes as they are.
static std::filesystem::path FsPath(const CString& path)
{
#ifdef _WIN32
    return std::filesystem::path(std::u8string(path.begin(), path.end()));
#else
    return std::filesystem::path(path);
#endif
}

void ResizeFile(const CString& path, uint64_t size) { std::filesystem::resize_file(FsPath(path), size); }

CTempDir::CTempDir()
{
#ifdef _WIN32
    // The user's temporary folder, "/"-separated as the program writes paths.
    std::error_code failed;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(failed);
    std::random_device entropy;
    // A number already taken makes create_directory return false, and the next one is tried; true
    // means that this object made the folder.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path made = temp / ("vantor-test-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(made, failed)) {
            m_path = made.generic_string() + "/";
            return;
        }
    }
    m_path = temp.generic_string() + "/";
#else
    // mkdtemp writes the chosen name over the six X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/vantor-test-XXXXXX";
    const char* made = mkdtemp(pattern);
    m_path = CString(made ? made : "/tmp") + "/";
#endif
}

CTempDir::~CTempDir()
{
    // With an error code remove_all reports a failure instead of throwing, which a destructor must
    // not let out.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void CTempDir::Write(const CString& name, const std::string& bytes) const
{
    WriteFileBytes(m_path + name, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void CTempDir::Write(const CString& name, const std::vector<uint8_t>& bytes) const
{
    WriteFileBytes(m_path + name, bytes);
}

void CTempDir::MakeDir(const CString& name) const
{
    std::filesystem::create_directories(FsPath(m_path + name));
}

// Cairo paints a diagonal gradient and six discs on a canvas; the pixels are then copied into the
// 24-bit image one by one, with the grain added on the way.
CImage PhotoLikeImage(int width, int height, unsigned seed)
{
    CImage image;
    image.Create(width, height, 24);
    CCanvas canvas(width, height);
    cairo_t* cr = canvas.Context();
    std::unique_ptr<cairo_pattern_t, Deleter<cairo_pattern_destroy>> light(
        cairo_pattern_create_linear(0, 0, width, height));
    cairo_pattern_add_color_stop_rgb(light.get(), 0, 0.85, 0.75, 0.6);
    cairo_pattern_add_color_stop_rgb(light.get(), 1, 0.2, 0.3, 0.45);
    cairo_set_source(cr, light.get());
    cairo_paint(cr);
    // Unsigned arithmetic wraps, so a seed gives the same sequence of numbers in each run. The
    // shift drops the low bits, which repeat soonest in a generator of this kind.
    unsigned state = seed * 2654435761u + 1;
    auto next = [&state] { return (state = state * 1664525u + 1013904223u) >> 8; };
    for (int i = 0; i < 6; ++i) {
        cairo_set_source_rgb(cr, (next() % 256) / 255.0, (next() % 256) / 255.0, (next() % 256) / 255.0);
        cairo_arc(cr, next() % static_cast<unsigned>(width), next() % static_cast<unsigned>(height),
            (width + height) / 12.0 + next() % 20, 0, 6.2832);
        cairo_fill(cr);
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = canvas.GetPixel(x, y);
            // From -3 to 3, and the same for all three channels, so the grain changes the
            // brightness and hardly the hue. The cast comes before the subtraction, which would
            // wrap below zero in unsigned.
            const int grain = static_cast<int>(next() % 7) - 3;
            auto at = [grain](int v) { return static_cast<uint8_t>(std::clamp(v + grain, 0, 255)); };
            uint8_t* p = image.GetPixelAddress(x, y);
            // The bytes of a pixel lie in the order blue, green, red.
            p[0] = at(GetBValue(c));
            p[1] = at(GetGValue(c));
            p[2] = at(GetRValue(c));
        }
    image.MarkDirty();
    return image;
}

std::vector<uint8_t> SolidJpeg(int width, int height, COLORREF colour, int orientation)
{
    return EncodeJpeg(SolidImage(width, height, colour), 95, orientation);
}

std::vector<uint8_t> PngBytes(const CImage& image)
{
    // The picture goes through a file in a folder of its own, which is removed when the function
    // returns.
    CTempDir dir;
    SavePng(image, dir.Path() + "x.png");
    std::vector<uint8_t> bytes;
    ReadFileBytes(dir.Path() + "x.png", bytes);
    return bytes;
}

CTestEvent::CTestEvent(const SkinSet& skins)
{
    m_dir.MakeDir("skins");
    const Skins made = TestSkins(skins);
    SavePng(made.m_imgButtons, m_dir.Path() + "skins/buttons.png");
    SaveJpeg(made.m_imgBack, m_dir.Path() + "skins/back.jpg", 100);
    SavePng(made.m_imgFrame, m_dir.Path() + "skins/frame.png");
    // Straight colours, as an image editor keeps them under any alpha.
    WriteFileBytes(m_dir.Path() + "skins/textbk.png", EncodePng(made.m_imgTextBk, 8));
    SavePng(made.m_imgUnknown, m_dir.Path() + "skins/unkown.png");
    SavePng(made.m_imgPad, m_dir.Path() + "skins/pad.png");
    // Set last, when the skins are already in the folder that the program will look in.
    SetExeDirForTesting(m_dir.Path());
}

// A destructor's body runs before its members are destroyed, so the folder is given up here before
// m_dir removes it.
CTestEvent::~CTestEvent() { SetExeDirForTesting(""); }

void CTestEvent::AddPhoto(const CString& name, const std::vector<uint8_t>& bytes) const
{
    m_dir.MakeDir("imgs");
    m_dir.Write("imgs/" + name, bytes);
}

// The event is not read; asking for it makes the caller build one first, which sets the program's
// folder. The host is declared before the dialog that is given it, so it is built first and
// destroyed last.
CLoadedDlg::CLoadedDlg(const CTestEvent&, int width, int height, RunOptions options)
    : host(width, height)
    , dlg(std::make_unique<CVantorDlg>(host, std::move(options)))
{
    dlg->OnInitDialog();
    // The fake host fires no timers, so the start-up tick is given by hand.
    dlg->OnTimer(TimerStartup);
    // Thumbnails are loaded only if start-up reached StageLoad; otherwise the dialog stays at the
    // stage it stopped in, for the test to look at.
    if (dlg->draw.stage == StageLoad)
        dlg->Loader().LoadThumbnails();
}

// Three presses: the first leaves the board, the second starts the strip and the third asks it to
// stop. The frame ticks between them carry the draw from stage to stage. Both loops have a limit,
// so a draw that hangs in a stage ends in a failed check and not in an endless test.
void DrawToTheStop(CVantorDlg& dlg)
{
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    dlg.OnTimer(TimerFrame);
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    for (int i = 0; i < 100 && dlg.draw.stage == StageAccelerate; ++i)
        dlg.OnTimer(TimerFrame);
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    for (int i = 0; i < 400 && dlg.draw.stage == StageDecelerate; ++i)
        dlg.OnTimer(TimerFrame);
}

void BackToTheBoard(CVantorDlg& dlg)
{
    // The ticks after the press give the winner's photo time to fly to its slot.
    dlg.OnKeyDown(VK_SPACE, 1, 0);
    for (int i = 0; i < 20; ++i)
        dlg.OnTimer(TimerFrame);
}
