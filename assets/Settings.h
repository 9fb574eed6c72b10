// The settings file: the prize list and the repeat switch.
#pragma once

#include "engine/DrawState.h"

#include <vector>

struct SettingsPrize {
    CString name; // UTF-8
    int count = 1; // 1 to MaxPrizeSlots
};

// The groups whose people may win a prize (抽奖范围).
struct SettingsScope {
    CString prize; // UTF-8
    std::vector<CString> groups; // the list's 部门 values, UTF-8
};

struct Settings {
    bool prizeLineFound = false; // the prize key with its "=" on its line
    std::vector<SettingsPrize> prizes; // at most MaxPrizes
    // Winners one press draws for a prize, by the prize's name (a prize not listed draws one).
    std::vector<SettingsPrize> perPress;
    // Prizes only some groups may win, by the prize's name (a prize not listed is open to all).
    std::vector<SettingsScope> scopes;
    bool allowRepeat = false;
    // What the reading passed over that an organiser likely meant otherwise, in plain words (UTF-8):
    // the draw itself reads the file the same either way.
    std::vector<CString> notes;
};

// Reads the file's bytes as the program always has: GBK text read in text mode, keys found at
// character boundaries. Files saved as UTF-8 (with or without a byte-order mark) or UTF-16 are
// read by the same rules in their own encoding.
Settings ParseSettings(const std::string& fileBytes);
// The settings file at `path`; no file reads as an empty one.
Settings ReadSettingsFile(const CString& path);

// The draw's prize table as the settings give it: each prize with its slots, the winners one press
// draws for it, the groups that may win it, and the repeat switch. The window and the rehearsal read the
// settings alike.
void SetPrizeTable(DrawState& state, const Settings& settings);
