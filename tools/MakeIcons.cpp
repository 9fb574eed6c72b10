// Draws the application's icon at the sizes desktops ask for, in the hicolor theme's layout:
// vantor_make_icons <folder> writes <folder>/<n>x<n>/apps/vantor.png.
#include "gfx/AppIcon.h"

#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantor_make_icons <folder>\n");
        return 2;
    }
    for (int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
        std::filesystem::create_directories(dir);
        const CImage icon = DrawAppIcon(size);
        // The icon is premultiplied, as cairo takes it; cairo writes it straight.
        if (cairo_surface_write_to_png(icon.Surface(), (dir / "vantor.png").c_str()) != CAIRO_STATUS_SUCCESS) {
            std::fprintf(stderr, "vantor_make_icons: cannot write %s\n", (dir / "vantor.png").c_str());
            return 1;
        }
    }
    return 0;
}
