// Draws the application's icon at the sizes desktops ask for, in the hicolor theme's layout:
// vantor_make_icons <folder> [<file.ico>] writes <folder>/<n>x<n>/apps/vantor.png, and with a second
// argument the same pictures as one Windows icon file.
#include "gfx/AppIcon.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length)
{
    auto* bytes = static_cast<std::vector<unsigned char>*>(closure);
    bytes->insert(bytes->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
}

void Put16(std::vector<unsigned char>& out, unsigned v)
{
    out.push_back(static_cast<unsigned char>(v));
    out.push_back(static_cast<unsigned char>(v >> 8));
}
void Put32(std::vector<unsigned char>& out, size_t v)
{
    Put16(out, static_cast<unsigned>(v & 0xFFFF));
    Put16(out, static_cast<unsigned>(v >> 16));
}

// An icon file whose pictures are PNGs, as Windows reads them since Vista.
std::vector<unsigned char> IconFile(const std::vector<std::pair<int, std::vector<unsigned char>>>& pngs)
{
    std::vector<unsigned char> out;
    Put16(out, 0);
    Put16(out, 1); // an icon, not a cursor
    Put16(out, static_cast<unsigned>(pngs.size()));
    size_t offset = 6 + 16 * pngs.size();
    for (const auto& [size, png] : pngs) {
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size)); // 0 stands for 256
        out.push_back(static_cast<unsigned char>(size >= 256 ? 0 : size));
        out.push_back(0); // no palette
        out.push_back(0);
        Put16(out, 1); // planes
        Put16(out, 32); // bits a pixel
        Put32(out, png.size());
        Put32(out, offset);
        offset += png.size();
    }
    for (const auto& entry : pngs)
        out.insert(out.end(), entry.second.begin(), entry.second.end());
    return out;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: vantor_make_icons <folder> [<file.ico>]\n");
        return 2;
    }
    std::vector<std::pair<int, std::vector<unsigned char>>> pngs;
    for (int size : { 16, 24, 32, 48, 64, 128, 256 }) {
        const std::string n = std::to_string(size);
        const std::filesystem::path dir = std::filesystem::path(argv[1]) / (n + "x" + n) / "apps";
        std::filesystem::create_directories(dir);
        const CImage icon = DrawAppIcon(size);
        // The icon is premultiplied, as cairo takes it; cairo writes it straight.
        std::vector<unsigned char> png;
        const std::string file = (dir / "vantor.png").string();
        std::FILE* f = std::fopen(file.c_str(), "wb");
        if (cairo_surface_write_to_png_stream(icon.Surface(), AppendBytes, &png) != CAIRO_STATUS_SUCCESS || !f
            || std::fwrite(png.data(), 1, png.size(), f) != png.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "vantor_make_icons: cannot write %s\n", file.c_str());
            return 1;
        }
        pngs.emplace_back(size, std::move(png));
    }
    if (argc == 3) {
        const std::vector<unsigned char> ico = IconFile(pngs);
        std::FILE* f = std::fopen(argv[2], "wb");
        if (!f || std::fwrite(ico.data(), 1, ico.size(), f) != ico.size() || std::fclose(f) != 0) {
            std::fprintf(stderr, "vantor_make_icons: cannot write %s\n", argv[2]);
            return 1;
        }
    }
    return 0;
}
