// Conversions at the program's edges: GBK and UTF-16 files, file names from Windows.
#pragma once

#include <string>

using CString = std::string;

// GBK bytes as UTF-8; a byte that does not decode becomes U+FFFD.
CString GbkToUtf8(const std::string& gbk);
// UTF-8 as GBK bytes (characters GBK lacks are dropped).
std::string Utf8ToGbk(const CString& utf8);
// UTF-16 with its byte order as UTF-8; a unit that does not decode becomes U+FFFD.
CString Utf16ToUtf8(const std::string& utf16, bool bigEndian);
// Whether the bytes are UTF-8; with allowCutEnd a character cut off at the very end passes.
bool IsValidUtf8(const std::string& bytes, bool allowCutEnd = false);
// A file name as the program shows it: UTF-8 as it is, else GBK (names copied from Windows),
// with replacement characters for what neither decodes.
CString FileNameToUtf8(const std::string& name);
