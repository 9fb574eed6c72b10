// A desktop for tests: records timers, cursors, boxes and presents, with a fixed client size.
#pragma once

#include "app/WindowHost.h"

#include <map>
#include <vector>

// Stands in for the window under the dialog and keeps what was asked of it in public fields, where
// a test reads it back. Calls without details worth keeping are counted, while timers, cursors and
// boxes keep their arguments. Nothing here fires a timer: setting an id again replaces its period,
// killing it erases it, and a test calls the handlers itself.
class CFakeHost : public CWindowHost {
public:
    explicit CFakeHost(int width = 1920, int height = 1080)
        : screen { width, height }
        , client { 0, 0, width, height }
    {
    }

    CSize GetScreenSize() const override { return screen; }
    void SetIcon(const CImage&) override { ++icons; }
    void MoveWindow(int x, int y, int width, int height) override
    {
        // The arguments are a size, the rectangle holds edges: (100, 50, 800, 600) is stored as
        // 100, 50, 900, 650, and GetClientRect then gives 0, 0, 800, 600.
        client = { x, y, x + width, y + height };
    }
    void SetTimer(int id, int elapseMs) override { timers[id] = elapseMs; }
    void KillTimer(int id) override { timers.erase(id); }
    CRect GetClientRect() const override { return { 0, 0, client.Width(), client.Height() }; }
    void Invalidate() override { ++invalidations; }
    void Present(const CCanvas&) override { ++presents; }
    void SetCursor(int cursorId) override { cursors.push_back(cursorId); }
    void MessageBox(const CString& text, const CString& caption) override
    {
        boxes.push_back({ text, caption });
    }
    void ShowAboutBox() override { ++aboutBoxes; }
    void EndDialog(int result) override { endResult = result; }
    CSize OperatorViewSize() const override { return operatorView; }
    void PresentOperatorView(const CCanvas& page) override
    {
        ++operatorPresents;
        // Only the address is kept, so it may be read only while the presented canvas lives.
        operatorPage = &page;
    }

    CSize screen;
    CRect client;
    std::map<int, int> timers;
    int invalidations = 0;
    int presents = 0;
    int icons = 0;
    int aboutBoxes = 0;
    std::vector<int> cursors;
    std::vector<std::pair<CString, CString>> boxes;
    int endResult = 0; // 0 while the dialog runs
    CSize operatorView; // empty: one display
    int operatorPresents = 0;
    const CCanvas* operatorPage = nullptr; // the page last presented
};
