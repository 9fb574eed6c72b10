// Text files as spreadsheets save them.
#include "assets/SpreadsheetText.h"

#include "os/TextEncoding.h"

// Turns the bytes of a text file into UTF-8 and takes CSV apart one record at a time. The encoding
// is settled for the whole file or line by line; Separator then judges the decoded text by its
// first line, and ReadCsvRecord reads with a given separator, its `end` being where the next
// record starts. Nothing is remembered between calls.
CString SpreadsheetText(const std::string& bytes, bool& utf8)
{
    utf8 = true;
    const auto starts = [&](const char* mark) { return bytes.compare(0, 2, mark) == 0; };
    if (bytes.size() >= 2 && (starts("\xFF\xFE") || starts("\xFE\xFF"))) {
        utf8 = false;
        return Utf16ToUtf8(bytes.substr(2), starts("\xFE\xFF"));
    }
    const size_t begin = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    CString text;
    for (size_t pos = begin; pos < bytes.size();) {
        // Neither encoding uses the byte of '\n' inside a longer character, so cutting here splits
        // none.
        size_t end = bytes.find('\n', pos);
        end = end == std::string::npos ? bytes.size() : end + 1;
        const std::string line = bytes.substr(pos, end - pos);
        if (IsValidUtf8(line, end == bytes.size())) {
            text += line;
        } else {
            text += GbkToUtf8(line);
            utf8 = false;
        }
        pos = end;
    }
    return text;
}

CsvRecord ReadCsvRecord(const CString& text, size_t pos, size_t limit, char separator)
{
    CsvRecord r;
    for (; pos < limit; ++pos) {
        const char c = text[pos];
        if (r.quoted) {
            // A doubled quote inside quotes stands for one: "a""b" in quotes reads as a"b.
            if (c == '"' && pos + 1 < limit && text[pos + 1] == '"') {
                r.fields.back() += text[++pos];
            } else if (c == '"') {
                r.quoted = false;
            } else {
                r.innerLines += c == '\n';
                r.fields.back() += c;
            }
        } else if (c == '"') {
            r.quoted = true;
        } else if (c == separator) {
            r.fields.emplace_back();
        } else if (c == '\n') {
            r.ended = true;
            ++pos;
            break;
        } else if (c != '\r') {
            // A '\r' outside quotes is dropped, so CRLF files give clean fields; inside quotes it
            // is kept.
            r.fields.back() += c;
        }
    }
    r.end = pos;
    return r;
}

char Separator(const CString& text)
{
    int commas = 0, semicolons = 0, tabs = 0;
    bool quoted = false;
    // A doubled quote flips the state twice and so changes nothing.
    for (size_t pos = 0; pos < text.size() && (quoted || text[pos] != '\n'); ++pos) {
        quoted = text[pos] == '"' ? !quoted : quoted;
        commas += !quoted && text[pos] == ',';
        semicolons += !quoted && text[pos] == ';';
        tabs += !quoted && text[pos] == '\t';
    }
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return semicolons > commas ? ';' : ',';
}

CString Trimmed(const CString& text)
{
    const size_t first = text.find_first_not_of(" \t");
    return first == CString::npos ? CString() : text.substr(first, text.find_last_not_of(" \t") - first + 1);
}
