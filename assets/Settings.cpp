// The settings file, byte for byte as operators' GBK files have always been read.
#include "assets/Settings.h"

#include "os/Files.h"
#include "os/Messages.h"
#include "os/TextEncoding.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>

namespace {

constexpr size_t MaxTextBytes = 4095;
constexpr char CtrlZ = 0x1A;

// The C library's text mode: a CR LF pair arrives as one LF, Ctrl-Z ends the text. `end` is where
// the reading stopped in `raw`.
std::string ReadAsText(const std::string& raw, size_t& end)
{
    std::string text;
    size_t i = 0;
    for (; i < raw.size() && text.size() < MaxTextBytes; ++i) {
        if (raw[i] == CtrlZ)
            break;
        if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    end = i;
    return text;
}

bool HoldsText(const std::string& s)
{
    return std::any_of(s.begin(), s.end(),
        [](char c) { return c != '\0' && c != CtrlZ && !std::isspace(static_cast<unsigned char>(c)); });
}

// Lines in UTF-8 beside lines that are not: a file pieced together from two editors. Only one of the
// two is read right.
bool MixesEncodings(const std::string& text)
{
    bool utf8Line = false, otherLine = false;
    for (size_t pos = 0; pos < text.size();) {
        size_t end = text.find('\n', pos);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(pos, end - pos);
        if (std::any_of(line.begin(), line.end(), [](char c) { return c & 0x80; }))
            (IsValidUtf8(line) ? utf8Line : otherLine) = true;
        pos = end + 1;
    }
    return utf8Line && otherLine;
}

bool IsGbkTrail(char byte)
{
    const unsigned char c = static_cast<unsigned char>(byte);
    return c >= 0x40 && c <= 0xFE && c != 0x7F;
}

// A text in a multibyte encoding, searched only at the boundaries of its characters.
class MbText {
public:
    MbText(std::string text, bool utf8)
        : m_text(std::move(text))
        , m_utf8(utf8)
    {
    }

    const std::string& Str() const { return m_text; }

    size_t CharLength(size_t pos) const
    {
        const unsigned char c = static_cast<unsigned char>(m_text[pos]);
        size_t len = 1;
        if (m_utf8)
            len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        else if (c >= 0x81 && c <= 0xFE && pos + 1 < m_text.size() && IsGbkTrail(m_text[pos + 1]))
            len = 2; // a lead byte without its trail (a file cut short) is a character of its own
        return std::min(len, m_text.size() - pos);
    }

    // The first occurrence of `needle` starting at a character boundary at or after `from`.
    size_t Find(const std::string& needle, size_t from) const
    {
        for (size_t pos = 0; pos < m_text.size(); pos += CharLength(pos))
            if (pos >= from && m_text.compare(pos, needle.size(), needle) == 0)
                return pos;
        return std::string::npos;
    }

    std::string Replaced(const std::string& from, const std::string& to) const
    {
        std::string out;
        for (size_t pos = 0; pos < m_text.size();) {
            if (m_text.compare(pos, from.size(), from) == 0) {
                out += to;
                pos += from.size();
            } else {
                size_t len = CharLength(pos);
                out.append(m_text, pos, len);
                pos += len;
            }
        }
        return out;
    }

private:
    std::string m_text;
    bool m_utf8;
};

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

std::string Trim(const std::string& s)
{
    size_t b = 0, e = s.size();
    while (b < e && IsBlank(s[b]))
        ++b;
    while (e > b && IsBlank(s[e - 1]))
        --e;
    return s.substr(b, e - b);
}

// atoi, saturating where the C library's value would overflow.
long long ReadCount(const std::string& s)
{
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        negative = s[i++] == '-';
    long long value = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
        value = std::min<long long>(value * 10 + (s[i] - '0'), INT_MAX + 1LL);
    value = negative ? -value : value;
    return std::clamp<long long>(value, INT_MIN, INT_MAX);
}

enum class KeyLine { Missing, NoEquals, Found };

// The value of `key`'s line: after its first "=", up to the end of the line, trimmed. A key whose line
// holds no "=" before its end counts as missing; `line` then holds the rest of that line.
KeyLine KeyValue(const MbText& text, const std::string& key, std::string& value)
{
    const size_t at = text.Find(key, 0);
    if (at == std::string::npos)
        return KeyLine::Missing;
    const size_t eq = text.Find("=", at);
    const size_t lf = text.Find("\n", at);
    if (eq == std::string::npos || lf == std::string::npos || eq > lf) {
        value = text.Str().substr(at, lf == std::string::npos ? std::string::npos : lf - at);
        return KeyLine::NoEquals;
    }
    value = Trim(text.Str().substr(eq + 1, lf - eq - 1));
    return KeyLine::Found;
}

// Reads entries while they are well formed; what stopped the reading goes into `notes`, which name the
// list as the prize list or, for `perPress`, as the line 每次抽取.
void ReadPrizeList(const MbText& list, bool utf8, std::vector<SettingsPrize>& prizes,
    std::vector<CString>& notes, bool perPress = false)
{
    auto shown = [utf8](const std::string& s) { return utf8 ? s : GbkToUtf8(s); };
    size_t pos = 0;
    while (prizes.size() < MaxPrizes) {
        const size_t semicolon = list.Find(";", pos);
        const size_t colon = list.Find(":", pos);
        if (semicolon == std::string::npos || semicolon < colon)
            break;
        if (colon == std::string::npos || colon == pos)
            break;
        SettingsPrize prize;
        prize.name = shown(Trim(list.Str().substr(pos, colon - pos)));
        const std::string countText = list.Str().substr(colon + 1, semicolon - colon - 1);
        const long long count = ReadCount(countText);
        prize.count = static_cast<int>(std::clamp<long long>(count, 1, MaxPrizeSlots));
        const std::string written = Trim(countText);
        const bool trailing = written.find_first_not_of("+-0123456789") != std::string::npos;
        if (count != prize.count || trailing)
            notes.push_back(trailing ? Tr("\"{0}:{1}\": the count is read as {2} (only its digits count)",
                                { prize.name, shown(written), std::to_string(prize.count) })
                                     : Tr("\"{0}:{1}\": the count is read as {2}",
                                         { prize.name, shown(written), std::to_string(prize.count) }));
        prizes.push_back(std::move(prize));
        pos = semicolon + 1;
    }
    const std::string rest = Trim(list.Str().substr(std::min(pos, list.Str().size())));
    if (rest.empty())
        return;
    if (prizes.size() == MaxPrizes)
        notes.push_back(Tr("prizes beyond the tenth are dropped: \"{0}\"", { shown(rest) }));
    else
        notes.push_back(perPress
                ? Tr("the line \"每次抽取\" is read only up to here: \"{0}\" is not read (each prize is "
                     "written name:count; and ends with its \";\")",
                    { shown(rest) })
                : Tr("the prize list is read only up to here: \"{0}\" is not read (each prize is "
                     "written name:count; and ends with its \";\")",
                    { shown(rest) }));
}

// A list of name:count; entries with full-width colons and semicolons read as half-width ones.
MbText HalfWidthList(const std::string& value, bool utf8)
{
    auto encode = [utf8](const char* s) { return utf8 ? std::string(s) : Utf8ToGbk(s); };
    const MbText raw(value, utf8);
    return MbText(MbText(raw.Replaced(encode("："), ":"), utf8).Replaced(encode("；"), ";"), utf8);
}

// The line 抽奖范围, in the prize list's own syntax: entries prize:group,group; read while they are
// well formed, the groups separated by commas (full-width ones and "、" too).
void ReadScopes(
    const MbText& list, bool utf8, std::vector<SettingsScope>& scopes, std::vector<CString>& notes)
{
    auto shown = [utf8](const std::string& s) { return utf8 ? s : GbkToUtf8(s); };
    auto encode = [utf8](const char* s) { return utf8 ? std::string(s) : Utf8ToGbk(s); };
    size_t pos = 0;
    while (scopes.size() < MaxPrizes) {
        const size_t semicolon = list.Find(";", pos);
        const size_t colon = list.Find(":", pos);
        if (semicolon == std::string::npos || semicolon < colon || colon == std::string::npos || colon == pos)
            break;
        SettingsScope scope;
        scope.prize = shown(Trim(list.Str().substr(pos, colon - pos)));
        const MbText groups(list.Str().substr(colon + 1, semicolon - colon - 1), utf8);
        const std::string commas
            = MbText(MbText(groups.Replaced(encode("，"), ","), utf8).Replaced(encode("、"), ","), utf8)
                  .Str();
        for (size_t at = 0; at <= commas.size();) {
            // A GBK character's second byte is never a comma, so a plain search splits safely.
            size_t comma = commas.find(',', at);
            comma = comma == std::string::npos ? commas.size() : comma;
            if (const std::string group = Trim(commas.substr(at, comma - at)); !group.empty())
                scope.groups.push_back(shown(group));
            at = comma + 1;
        }
        scopes.push_back(std::move(scope));
        pos = semicolon + 1;
    }
    const std::string rest = Trim(list.Str().substr(std::min(pos, list.Str().size())));
    if (!rest.empty())
        notes.push_back(
            Tr("the line \"抽奖范围\" is read only up to here: \"{0}\" is not read (each prize is "
               "written name:group,group; and ends with its \";\")",
                { shown(rest) }));
}

} // namespace

Settings ParseSettings(const std::string& fileBytes)
{
    std::string raw = fileBytes;
    bool utf8 = false;
    if (raw.size() >= 2
        && ((raw[0] == '\xFF' && raw[1] == '\xFE') || (raw[0] == '\xFE' && raw[1] == '\xFF'))) {
        raw = Utf16ToUtf8(raw.substr(2), raw[0] == '\xFE');
        utf8 = true;
    }
    size_t readTo = 0;
    std::string text = ReadAsText(raw, readTo);
    const size_t nul = text.find('\0');
    // What the reading never reaches is reported, never read: the file has always been read so.
    std::vector<CString> unreached;
    if (nul != std::string::npos && HoldsText(text.substr(nul)))
        unreached.push_back(Tr(
            "setting.txt holds a NUL byte (a zero): nothing after it is read; save the file again as text"));
    if (readTo < raw.size() && HoldsText(raw.substr(readTo)))
        unreached.push_back(readTo < raw.size() && raw[readTo] == CtrlZ
                ? Tr("setting.txt holds a Ctrl-Z: nothing after it is read")
                : Tr("setting.txt is longer than the {0} characters read: the rest is not read; shorten it",
                    { std::to_string(MaxTextBytes) }));
    text = text.substr(0, nul);
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) {
        text.erase(0, 3);
        utf8 = true;
    }
    const bool multibyte = std::any_of(text.begin(), text.end(), [](char c) { return c & 0x80; });
    utf8 = utf8 || (multibyte && IsValidUtf8(text, true));
    if (multibyte && !utf8 && MixesEncodings(text))
        unreached.push_back(
            Tr("setting.txt mixes encodings (some lines UTF-8, some GBK): it is read as GBK, and the "
               "UTF-8 lines come out garbled; save the whole file in one encoding"));
    text += '\n';
    std::erase(text, '\r');

    auto encode = [utf8](const char* s) { return utf8 ? std::string(s) : Utf8ToGbk(s); };
    const MbText mb(text, utf8);
    Settings settings;
    settings.notes = std::move(unreached);
    std::string value;
    // A key line the reading passes over, and why.
    auto unread = [&](const char* key, const std::string& line) {
        const bool fullWidth = MbText(line, utf8).Find(encode("＝"), 0) != std::string::npos;
        settings.notes.push_back(fullWidth
                ? Tr("the line of \"{0}\" has no \"=\" (its \"＝\" is full-width): it is not read", { key })
                : Tr("the line of \"{0}\" has no \"=\": it is not read", { key }));
    };
    switch (KeyValue(mb, encode("奖项"), value)) {
    case KeyLine::Found: {
        settings.prizeLineFound = true;
        ReadPrizeList(HalfWidthList(value, utf8), utf8, settings.prizes, settings.notes);
        break;
    }
    case KeyLine::NoEquals:
        unread("奖项", value);
        break;
    case KeyLine::Missing:
        settings.notes.push_back(Tr("no line \"奖项=...\": the draw has no prizes"));
        break;
    }
    // How many winners one press draws, prize by prize, written as the prize list is.
    switch (KeyValue(mb, encode("每次抽取"), value)) {
    case KeyLine::Found:
        ReadPrizeList(HalfWidthList(value, utf8), utf8, settings.perPress, settings.notes, true);
        break;
    case KeyLine::NoEquals:
        unread("每次抽取", value);
        break;
    case KeyLine::Missing:
        break;
    }
    switch (KeyValue(mb, encode("抽奖范围"), value)) {
    case KeyLine::Found:
        ReadScopes(HalfWidthList(value, utf8), utf8, settings.scopes, settings.notes);
        break;
    case KeyLine::NoEquals:
        unread("抽奖范围", value);
        break;
    case KeyLine::Missing:
        break;
    }
    switch (KeyValue(mb, encode("允许重复中奖"), value)) {
    case KeyLine::Found:
        settings.allowRepeat = value == encode("是");
        if (!settings.allowRepeat && value != encode("否"))
            settings.notes.push_back(
                Tr("\"允许重复中奖={0}\" is read as 否: only \"是\" allows a winner to win again",
                    { utf8 ? value : GbkToUtf8(value) }));
        break;
    case KeyLine::NoEquals:
        unread("允许重复中奖", value);
        break;
    case KeyLine::Missing:
        break;
    }
    return settings;
}

Settings ReadSettingsFile(const CString& path)
{
    // Enough for 4095 bytes of text however its lines end, and for the same as UTF-16.
    std::string bytes;
    if (!ReadRegularFile(path, 4 * (MaxTextBytes + 1), bytes))
        return {};
    return ParseSettings(bytes);
}

void SetPrizeTable(DrawState& state, const Settings& settings)
{
    for (const SettingsPrize& prize : settings.prizes)
        state.AddPrize(prize.name, prize.count);
    for (const SettingsPrize& each : settings.perPress)
        for (int i = 0; i < state.prizeCount; ++i)
            if (state.prizeNames[i] == each.name)
                state.prizePerPress[i] = each.count;
    for (const SettingsScope& scope : settings.scopes)
        for (int i = 0; i < state.prizeCount; ++i)
            if (state.prizeNames[i] == scope.prize)
                state.prizeGroups[i] = scope.groups;
    state.allowRepeat = settings.allowRepeat;
}
