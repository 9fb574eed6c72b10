// The program's own process: its file, its console.
#pragma once

#include <string>

using CString = std::string;

// The executable's full path, "/"-separated; empty when it cannot be read.
CString ExecutablePath();
// Lets a program without a console of its own (a Windows desktop program) write its answers to the
// console it was started from. Output already sent elsewhere stays there.
void UseParentConsole();

// The desktop's own chooser of a folder, opened at `start`: on Linux zenity (kdialog first on a
// KDE desktop), on Windows the system's dialog. The chooser gets its arguments directly, never
// through a shell.
enum class FolderChoice { Chosen, Cancelled, NoChooser };
struct ChosenFolder {
    FolderChoice choice = FolderChoice::NoChooser;
    CString folder; // "/"-separated, without a trailing "/"
};
ChosenFolder ChooseFolder(const CString& title, const CString& start);
