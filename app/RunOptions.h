// What the command line asks of a run: the folders it reads and writes, whether it resumes, and the
// number from the room.
#pragma once

#include "gfx/Types.h"

struct RunOptions {
    CString eventDir; // the event folder with its trailing "/"; empty for the executable's folder
    CString skinsDir; // the skins' folder with its trailing "/"; empty for the event's skins/
    bool resume = false; // continue a record of an earlier run
    CString resumeFile; // that record; empty for the newest in results/
    CString cacheDir; // the thumbnail cache with its trailing "/"; empty for none
    CString soundsDir; // the default sounds' folder with its trailing "/"; empty for none
    std::string roomNumber; // the number a guest called out, which the draw's seed comes from; empty for none
    int screen = 0; // the display asked for, counted from 1; 0 for the one kept for the event
};
