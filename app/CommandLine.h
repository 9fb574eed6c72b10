// The command line: what the operator asks of this run.
#pragma once

#include "app/RunOptions.h"
#include "os/Process.h"

#include <functional>

struct CommandLine {
    enum Action { Run, Check, Verify, Help, Version, Error } action = Run;
    CString eventArgument; // the event folder as given; empty when none was
    RunOptions options; // the folders are left to ResolveFolders
    CString error; // for Error: one line saying what is wrong
    bool noCache = false; // --no-cache: thumbnails neither read from nor written to the cache
    CString verifyRecord; // --verify RECORD: that record alone; empty for every record of the event
};

// vantor [--check] [--no-cache] [--resume [RECORD.csv]] [--room NUMBER] [EVENT_DIR],
// vantor --verify [RECORD.csv | EVENT_DIR], --help, --version.
CommandLine ParseCommandLine(int argc, const char* const* argv);

// The event folder (from the argument, the executable's folder or `currentDir`) and the skins' folder
// (the event's, the executable's, or the installed default set at `installedSkinsDir`) into `line`.
// False, with line.error set, when the folder named on the command line is not there.
bool ResolveFolders(
    CommandLine& line, const CString& exeDir, const CString& currentDir, const CString& installedSkinsDir);
// The desktop's chooser of a folder: its title and the folder it opens at.
using FolderPrompt = std::function<ChosenFolder(const CString& title, const CString& start)>;
// A run that names no event folder and finds none where it looks (the program started from the
// desktop's menu, in the home folder) asks for one with `prompt`, opened at the event chosen last
// (remembered under `configDir`), and takes the answer with its skins. False, with line.error set,
// when the organiser closes the chooser; with no chooser on this desktop the run goes on as before.
bool AskForEventFolder(CommandLine& line, const FolderPrompt& prompt, const CString& configDir,
    const CString& exeDir, const CString& installedSkinsDir);
// The thumbnail cache's folder into `line`, unless --no-cache.
void ResolveCache(CommandLine& line, const CString& cacheDir);

// --help and --version.
extern const char* const UsageText;
CString VersionText();
