// --verify: an evening's records checked against the event folder as it is now, without a window.
#pragma once

#include "app/RunOptions.h"

#include <cstdio>

// Checks `record`, or, when it is empty, every record of the program in the event's results/, and
// says on `out` what follows and what does not. 0 when every record verifies, 1 otherwise.
int RunVerify(const RunOptions& options, const CString& record, std::FILE* out);
