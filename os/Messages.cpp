// Message catalogues in gettext's .mo format, read whole once and looked up by message.
#include "os/Messages.h"

#include "os/ExeDir.h"
#include "os/Files.h"

#include <cstdint>
#include <cstdio>
#include <mutex>
#include <unordered_map>

namespace {

// Puts a message into the user's language by looking it up in one shared table, then fills in its
// arguments. Tr and TrPlural take the lock and ask Loaded for the table; the first call settles
// folders and languages and lets ReadMo fill it from the first catalogue that reads. A message
// without an entry is shown as written. UseCatalogues replaces the whole state, so it decides the
// language of the calls after it.
struct Catalogue {
    bool chosen = false;
    std::vector<CString> folders;
    std::vector<CString> languages;
    std::unordered_map<std::string, std::string> messages; // msgid (with "\0" and its plural) to msgstr
};

Catalogue& TheCatalogue()
{
    static Catalogue catalogue;
    return catalogue;
}

// Held for the whole lookup: Loaded takes no lock itself and returns a reference into the shared
// table.
std::mutex& CatalogueLock()
{
    static std::mutex lock;
    return lock;
}

// A .mo file's messages; false when the file is not one.
bool ReadMo(const CString& path, std::unordered_map<std::string, std::string>& messages)
{
    // A catalogue of the program's few hundred messages is some tens of kilobytes.
    std::string bytes;
    if (!ReadRegularFile(path, 16 * 1024 * 1024, bytes))
        return false;
    // The header reads below reach byte 19, so they stay inside.
    if (bytes.size() < 28)
        return false;
    const auto word = [&](size_t at, bool swap) -> uint32_t {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
        return swap ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                    : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    // A magic number that does not read as little-endian is tried as big-endian.
    const bool swap = word(0, false) != 0x950412deu;
    if (word(0, swap) != 0x950412deu)
        return false;
    // In 64 bits, count * 8 plus an offset cannot wrap before it is compared with the file's size.
    const uint64_t count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    if (originals + count * 8 > bytes.size() || translations + count * 8 > bytes.size())
        return false;
    const auto text = [&](uint64_t table, uint64_t i, std::string& out) {
        const uint64_t length = word(static_cast<size_t>(table + i * 8), swap);
        const uint64_t offset = word(static_cast<size_t>(table + i * 8 + 4), swap);
        if (offset + length > bytes.size())
            return false;
        out.assign(bytes, static_cast<size_t>(offset), static_cast<size_t>(length));
        return true;
    };
    for (uint64_t i = 0; i < count; ++i) {
        std::string id, translated;
        // An empty id is the catalogue's own header, an empty translation an untranslated message:
        // both are left out.
        if (text(originals, i, id) && text(translations, i, translated) && !id.empty() && !translated.empty())
            messages[id] = translated;
    }
    return true;
}

// The first catalogue of the most wanted language, read on first use.
const Catalogue& Loaded()
{
    Catalogue& c = TheCatalogue();
    if (c.chosen)
        return c;
    // Set before the search, so that a search without result is not repeated for each message.
    c.chosen = true;
    if (c.folders.empty()) {
        const CString exe = GetExeDir();
        if (!exe.empty())
            c.folders = { exe + "locale/", exe + "../share/locale/" };
        c.languages = UserLanguages();
    }
    // Language before folder: the most wanted language in the second folder beats the next
    // language in the first.
    for (const CString& language : c.languages)
        for (const CString& folder : c.folders)
            if (ReadMo(folder + language + "/LC_MESSAGES/vantor.mo", c.messages))
                return c;
    return c;
}

CString Fill(std::string message, std::initializer_list<CString> args)
{
    size_t i = 0;
    for (const CString& arg : args) {
        const std::string mark = "{" + std::to_string(i++) + "}";
        // Stepping over the inserted text keeps an argument that contains its own mark from being
        // replaced endlessly.
        for (size_t at = 0; (at = message.find(mark, at)) != std::string::npos; at += arg.size())
            message.replace(at, mark.size(), arg);
    }
    return message;
}

} // namespace

void UseCatalogues(const std::vector<CString>& folders, const std::vector<CString>& languages)
{
    std::lock_guard<std::mutex> hold(CatalogueLock());
    Catalogue& c = TheCatalogue();
    c = {};
    c.folders = folders;
    c.languages = languages;
    if (folders.empty())
        c.chosen = true; // the messages as written
}

CString Tr(const char* message, std::initializer_list<CString> args)
{
    std::lock_guard<std::mutex> hold(CatalogueLock());
    const Catalogue& c = Loaded();
    const auto found = c.messages.find(message);
    return Fill(found != c.messages.end() ? found->second : std::string(message), args);
}

CString TrPlural(
    const char* singular, const char* plural, unsigned long long n, std::initializer_list<CString> args)
{
    std::lock_guard<std::mutex> hold(CatalogueLock());
    const Catalogue& c = Loaded();
    // The catalogues this program ships (Chinese) have one form for every number: the first.
    const auto found = c.messages.find(std::string(singular) + '\0' + plural);
    if (found != c.messages.end())
        return Fill(found->second.substr(0, found->second.find('\0')), args);
    return Fill(n == 1 ? singular : plural, args);
}
