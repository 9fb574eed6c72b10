// Excel's workbooks (.xlsx) as organisers bring their lists: a zip of XML parts, read with libzip
// and expat. Only what a list needs: the first sheet's cells as text.
#pragma once

#include "gfx/Types.h"

#include <functional>
#include <string>
#include <vector>

// A cell that holds something: its column (A is 0) and its text. Text is the text as typed, shared
// or inline; a number is the text the workbook stores ("123", "1.5"); a formula is the value the
// workbook last computed, never evaluated here; a truth value is "1" or "0".
struct SheetCell {
    int column = 0;
    CString text; // UTF-8
};
// A row with its cells in the order the workbook stores them; rows without cells are left out.
struct SheetRow {
    int number = 0; // as the spreadsheet numbers it, the first row being 1
    std::vector<SheetCell> cells;
};

// The first sheet of the workbook `bytes`, row by row to `take`, which returns false to stop
// reading. False, with the reason, when the bytes are not a workbook or a part of it is damaged:
// rows already taken were then read before the damage.
bool ReadFirstSheet(const std::string& bytes, const std::function<bool(SheetRow&&)>& take, CString& error);

// The text of the cell in `column`; empty when the row has none.
CString CellText(const SheetRow& row, int column);
