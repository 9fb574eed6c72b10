// The default roll and fanfare carried inside the program, as WAV files' bytes: made at build time
// by tools/MakeSounds.cpp.
#pragma once

#include "engine/Sound.h"

#include <span>

// The bytes of the built-in sound for a role; empty for the music, which has no default.
std::span<const unsigned char> BuiltInSound(SoundRole role);
