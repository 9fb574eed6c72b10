// The operator's choices kept for an event between runs, each in a small file of its folder with
// one "key=value" a line: the volume (sound.txt) and the display the draw goes on (screen.txt).
#pragma once

#include "gfx/Types.h"

#include <map>
#include <utility>
#include <vector>

// The file's lines by key; none when there is no file or it cannot be read.
std::map<CString, CString> ReadKeptChoices(const CString& path);
// Written whole through a file beside it, so that a cut-off write leaves the last choices.
bool WriteKeptChoices(const CString& path, const std::vector<std::pair<CString, CString>>& lines);
// Any small file written so: whole, or not at all.
bool WriteWholeFile(const CString& path, const std::string& text);

// The display the operator chose for this event, counted from 1; 0 when none was chosen.
int ReadScreenChoice(const CString& eventDir);
bool WriteScreenChoice(const CString& eventDir, int screen);
