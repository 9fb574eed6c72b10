// Text conversions through iconv: the C library's, or on Windows, which has none, glib's.
#include "os/TextEncoding.h"

#include <algorithm>
#include <cerrno>
#ifdef _WIN32
#include <glib.h>
#else
#include <iconv.h>
#endif

namespace {

#ifdef _WIN32
using iconv_t = GIConv;
GIConv iconv_open(const char* to, const char* from) { return g_iconv_open(to, from); }
size_t iconv(GIConv cd, char** in, size_t* inLeft, char** out, size_t* outLeft)
{
    return g_iconv(cd, in, inLeft, out, outLeft);
}
int iconv_close(GIConv cd) { return g_iconv_close(cd); }
#endif

constexpr const char* Replacement = "\xEF\xBF\xBD";

// Converts with iconv, replacing each unit that does not convert by `replacement` and going on.
std::string Convert(
    const char* to, const char* from, const std::string& in, size_t unit, const std::string& replacement)
{
    iconv_t cd = iconv_open(to, from);
    // An unsupported pair of encodings yields an empty string, the same result as empty input.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    std::string out;
    char buffer[4096];
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
        char* dst = buffer;
        size_t dstLeft = sizeof buffer;
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buffer, static_cast<size_t>(dst - buffer));
        // E2BIG only means the buffer filled: its bytes are already in out and src has advanced,
        // so the next pass resumes there.
        if (r == static_cast<size_t>(-1) && errno != E2BIG) {
            // EILSEQ or a sequence cut off at the end.
            out += replacement;
            // The cap matters when UTF-16 ends in an odd byte: unit is 2 but srcLeft is 1, and an
            // uncapped subtraction would wrap round.
            size_t skip = std::min(unit, srcLeft);
            src += skip;
            srcLeft -= skip;
            // Puts the converter back in its initial state before it reads on past the skipped
            // bytes.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
    return out;
}

} // namespace

CString GbkToUtf8(const std::string& gbk) { return Convert("UTF-8", "GBK", gbk, 1, Replacement); }

std::string Utf8ToGbk(const CString& utf8) { return Convert("GBK//IGNORE", "UTF-8", utf8, 1, ""); }

CString Utf16ToUtf8(const std::string& utf16, bool bigEndian)
{
    return Convert("UTF-8", bigEndian ? "UTF-16BE" : "UTF-16LE", utf16, 2, Replacement);
}

bool IsValidUtf8(const std::string& bytes, bool allowCutEnd)
{
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char c = static_cast<unsigned char>(bytes[i]);
        size_t len;
        unsigned min;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            min = 0x10000;
        } else {
            return false;
        }
        // Keeps the lead byte's payload bits: for 0xE4, len is 3, the mask is 0x0F and cp starts
        // at 4.
        unsigned cp = c & (0x7F >> len);
        for (size_t k = 1; k < len; ++k) {
            // The range test below is not reached for a cut character: a final E4 B8 returns
            // allowCutEnd.
            if (i + k >= n)
                return allowCutEnd;
            const unsigned char t = static_cast<unsigned char>(bytes[i + k]);
            if ((t & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (t & 0x3F);
        }
        // Rejects overlong forms (E0 80 80 gives 0, below 0x800), surrogates (ED A0 80 gives
        // 0xD800) and values past Unicode's end (F4 90 80 80 gives 0x110000).
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += len;
    }
    return true;
}

// UTF-8 is tested first because its multi-byte sequences can often decode as GBK too, into the
// wrong characters.
CString FileNameToUtf8(const std::string& name) { return IsValidUtf8(name) ? name : GbkToUtf8(name); }
