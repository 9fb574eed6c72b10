// The participants' photo folder.
#pragma once

#include "gfx/Types.h"

#include <vector>

struct FoundPhoto {
    CString path; // the bytes the file system gave, to open it by
    CString name; // the file title, as shown
};

// Whether a file name selects a participant: it ends in ".jpg" or ".jpeg", in any letter case.
bool IsPhotoName(const std::string& name);
// Whether a file name is a picture an organiser may have meant as a participant, in a form the draw
// does not read: PNG, HEIC, WebP and the like.
bool IsOtherPictureName(const std::string& name);
// The participants in `dir` (with its trailing "/"): regular files (or links to them) with a
// photo name, sorted by the name as shown (then by the file name's bytes), at most `limit`.
std::vector<FoundPhoto> ListPhotos(const CString& dir, size_t limit);
