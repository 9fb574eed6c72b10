// The program's own process: its file, its console.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>

using CString = std::string;

// The executable's full path, "/"-separated; empty when it cannot be read.
CString ExecutablePath();
// Lets a program without a console of its own (a Windows desktop program) write its answers to the
// console it was started from. Output already sent elsewhere stays there.
void UseParentConsole();

// Writes text on a stream (standard output or error) as UTF-8 becomes readable there: on Windows a
// console gets it as wide characters, whatever its code page; a file or a pipe gets the bytes.
void WriteText(std::FILE* stream, const CString& text);
// One line of the program's own on standard error: "vantor: " and the text.
inline void Tell(const CString& text) { WriteText(stderr, "vantor: " + text + "\n"); }
// Why a program started from the desktop ends before its window: on Windows, where nobody sees
// standard error, also in the system's own message box, captioned "错误".
void TellInABox(const CString& text);

// The system's sound library says why a device will not open in lines of its own on standard error
// (Linux's alsa-lib, several for a machine without a sound card): it is kept quiet, and the program
// says it once in its own words.
void QuietSoundLibrary();

// Runs `work` with what other libraries write on standard error meanwhile held to `keep` lines
// (a sound decoder can write a line for every damaged frame of a file, megabytes of them); the
// program's own lines, which begin "vantor:", all pass. Returns how many lines were left out.
// On Windows the decoders say nothing there, and `work` just runs.
size_t CapLibraryLines(size_t keep, const std::function<void()>& work);

// Whether the program's file names reach the system as UTF-8: on Windows, from 10 version 1903 on,
// through the program's manifest; an older Windows reads them in its own code page, and no file
// with a Chinese name opens.
bool FileNamesReadAsUtf8();
// Says so in English and Chinese both: the catalogue's language may be the very thing in doubt.
constexpr const char* OldWindowsText
    = "this Windows reads file names in its own code page, not UTF-8, so photos with Chinese names "
      "cannot be opened: Windows 10 version 1903 or later is needed / 此 Windows 不以 UTF-8 读取文件名，"
      "中文名的照片无法打开：需要 Windows 10 1903 或更新版本";

// Where the thumbnail cache is kept, as people write it: "%LOCALAPPDATA%\\vantor\\" on Windows.
CString CacheFolderForPeople();

// The desktop's own chooser of a folder, opened at `start`: on Linux zenity (kdialog first on a
// KDE desktop), on Windows the system's dialog. The chooser gets its arguments directly, never
// through a shell.
enum class FolderChoice { Chosen, Cancelled, NoChooser };
struct ChosenFolder {
    FolderChoice choice = FolderChoice::NoChooser;
    CString folder; // "/"-separated, without a trailing "/"
};
ChosenFolder ChooseFolder(const CString& title, const CString& start);
