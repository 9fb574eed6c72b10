// Text files as spreadsheets save them: the encodings, the separators and the quoting of CSV.
#pragma once

#include "gfx/Types.h"

#include <string>
#include <vector>

// The file as UTF-8 text: UTF-16 by its byte-order mark; otherwise line by line (a UTF-8 mark
// skipped), each line UTF-8 when it is and GBK when it is not (a spreadsheet's save, or lines of
// both kinds). `utf8` tells whether every line was UTF-8 already.
CString SpreadsheetText(const std::string& bytes, bool& utf8);

// One CSV record from `pos`: its fields, whether its line end came (outside quotes), whether it
// ends inside quotes, and how many line ends lie inside it.
struct CsvRecord {
    std::vector<CString> fields { CString() };
    size_t end = 0; // just past its line end, or the text's end
    bool ended = false;
    bool quoted = false;
    int innerLines = 0;
};
// The record from `pos`, read no further than `limit`.
CsvRecord ReadCsvRecord(const CString& text, size_t pos, size_t limit, char separator);

// The field separator, told by the first line: a comma, as the program writes, a semicolon, as
// spreadsheets write CSV in the locales whose decimal mark is a comma, or a tab, as they write
// "Unicode text"; whichever stands most often outside quotes, a comma when none does.
char Separator(const CString& text);

// The text without the spaces and tabs round it.
CString Trimmed(const CString& text);
