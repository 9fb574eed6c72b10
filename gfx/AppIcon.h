// The application's icon, drawn by the program.
#pragma once

#include "gfx/Image.h"

// A size x size picture with premultiplied alpha: a gold star on a red disc.
CImage DrawAppIcon(int size);
