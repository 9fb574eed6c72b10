// The program's own process: its file, its console.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

using CString = std::string;

// The executable's full path, "/"-separated; empty when it cannot be read.
CString ExecutablePath();
// Lets a program without a console of its own (a Windows desktop program) write its answers to the
// console it was started from. Output already sent elsewhere stays there.
void UseParentConsole();

// The system's sound library says why a device will not open in lines of its own on standard error
// (Linux's alsa-lib, several for a machine without a sound card): it is kept quiet, and the program
// says it once in its own words.
void QuietSoundLibrary();

// Runs `work` with what other libraries write on standard error meanwhile held to `keep` lines
// (a sound decoder can write a line for every damaged frame of a file, megabytes of them); the
// program's own lines, which begin "vantor:", all pass. Returns how many lines were left out.
// On Windows the decoders say nothing there, and `work` just runs.
size_t CapLibraryLines(size_t keep, const std::function<void()>& work);

// The desktop's own chooser of a folder, opened at `start`: on Linux zenity (kdialog first on a
// KDE desktop), on Windows the system's dialog. The chooser gets its arguments directly, never
// through a shell.
enum class FolderChoice { Chosen, Cancelled, NoChooser };
struct ChosenFolder {
    FolderChoice choice = FolderChoice::NoChooser;
    CString folder; // "/"-separated, without a trailing "/"
};
ChosenFolder ChooseFolder(const CString& title, const CString& start);
