// Test fixtures of the window: temporary folders, pictures as files, and an event folder with skins
// beside the program; the model's own fixtures with them.
#pragma once

#include "app/VantorDlg.h"
#include "os/Files.h"
#include "tests/support/FakeHost.h"
#include "tests/support/ModelFixtures.h"
#include "tests/support/PaintFixtures.h"

#include <vector>

// A file's length changed, as the tests make files of any size.
void ResizeFile(const CString& path, uint64_t size);

// A folder of its own under the system's temporary folder, removed with the object.
class CTempDir {
public:
    CTempDir();
    ~CTempDir();
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const CString& Path() const { return m_path; } // with its trailing "/"
    void Write(const CString& name, const std::string& bytes) const;
    void Write(const CString& name, const std::vector<uint8_t>& bytes) const;
    void MakeDir(const CString& name) const;

private:
    CString m_path;
};

// A picture with what photos have: smooth light, soft shapes, sharp edges and a little grain.
CImage PhotoLikeImage(int width, int height, unsigned seed = 1);
std::vector<uint8_t> SolidJpeg(int width, int height, COLORREF colour, int orientation = 1);
std::vector<uint8_t> PngBytes(const CImage& image);

// An event folder standing beside the program: skins, and optionally settings and photos.
class CTestEvent {
public:
    explicit CTestEvent(const SkinSet& skins = {});
    ~CTestEvent();
    const CTempDir& Dir() const { return m_dir; }
    void WriteSettings(const std::string& bytes) const { m_dir.Write("setting.txt", bytes); }
    void AddPhoto(const CString& name, const std::vector<uint8_t>& bytes) const;

private:
    CTempDir m_dir;
};

// A window object after start-up, scan and load, on a fake screen.
struct CLoadedDlg {
    explicit CLoadedDlg(
        const CTestEvent& event, int width = 1920, int height = 1080, RunOptions options = {});
    CFakeHost host;
    std::unique_ptr<CVantorDlg> dlg;
};

// One whole draw through the handlers and the frame ticks, up to the stop; then on to the board.
void DrawToTheStop(CVantorDlg& dlg);
void BackToTheBoard(CVantorDlg& dlg);
