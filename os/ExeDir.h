// The executable's directory, from which every file path is built.
#pragma once

#include <string>

using CString = std::string;

// The directory of the running executable with its trailing "/"; empty when it cannot be read,
// and then the next call tries again.
CString GetExeDir();

// Tests stand the program in a folder of their own.
void SetExeDirForTesting(const CString& dir);
