// The program's own process: its file, its console.
#pragma once

#include <string>

using CString = std::string;

// The executable's full path, "/"-separated; empty when it cannot be read.
CString ExecutablePath();
// Lets a program without a console of its own (a Windows desktop program) write its answers to the
// console it was started from. Output already sent elsewhere stays there.
void UseParentConsole();
