// The participants' photo folder: which files are photos, and the scan.
#include "assets/PhotoCatalogue.h"

#include "os/Files.h"
#include "os/TextEncoding.h"

#include <algorithm>

namespace {

bool EndsWithNoCase(const std::string& s, const char* suffix)
{
    const size_t n = std::char_traits<char>::length(suffix);
    if (s.size() < n)
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[s.size() - n + i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != suffix[i])
            return false;
    }
    return true;
}

} // namespace

bool IsPhotoName(const std::string& name)
{
    return EndsWithNoCase(name, ".jpg") || EndsWithNoCase(name, ".jpeg");
}

bool IsOtherPictureName(const std::string& name)
{
    for (const char* ext :
        { ".png", ".heic", ".heif", ".webp", ".bmp", ".gif", ".tif", ".tiff", ".jfif", ".avif" })
        if (EndsWithNoCase(name, ext))
            return true;
    return false;
}

std::vector<FoundPhoto> ListPhotos(const CString& dir, size_t limit)
{
    // In the order of the names as shown, in UTF-8, and of the file names' bytes where those are
    // alike: the same order on every system, whatever encoding the file system gave the names in,
    // so that an evening drawn on one replays on another.
    std::vector<std::pair<CString, std::string>> found;
    for (std::string& name : FolderEntries(dir))
        // Following links: a broken link or a link to a folder is no participant.
        if (IsPhotoName(name) && IsFile(dir + name))
            found.emplace_back(FileNameToUtf8(name.substr(0, name.rfind('.'))), std::move(name));
    std::sort(found.begin(), found.end());
    if (found.size() > limit)
        found.resize(limit);
    std::vector<FoundPhoto> photos;
    photos.reserve(found.size());
    for (auto& [shown, name] : found)
        photos.push_back({ dir + name, std::move(shown) });
    return photos;
}
