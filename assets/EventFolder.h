// Where an event's files are: the photos, the settings, the skins and the results record.
#pragma once

#include "gfx/Types.h"
#include "os/Files.h"

// The event folder, with its trailing "/": the folder named on the command line; without one the
// executable's folder when it holds an event (its imgs/ or its setting.txt), as a copied event
// folder always has; otherwise, for an installed program, the current directory.
CString ChooseEventDir(const CString& argument, const CString& exeDir, const CString& currentDir);

// The skins' folder, with its trailing "/": the event's own skins/ when it has one, then the skins/
// beside the executable (a copied program folder), then the default set installed with the program
// (`installedSkinsDir`). When none is there, the event's skins/, so that a failure names its files.
CString ChooseSkinsDir(const CString& eventDir, const CString& exeDir, const CString& installedSkinsDir);

// `path` with a trailing "/".
CString WithSlash(CString path);

// Holds an event folder for one copy of the program: a second copy on the same folder would draw
// the same slots into a record of its own. The system lets go when the copy ends, however it ends.
class CEventLock {
public:
    // False when another copy holds the folder. A folder that cannot be opened is not held and not
    // refused: the draw finds out on its own what is wrong with it.
    bool Take(const CString& dir);

private:
    CFolderLock m_hold;
};
