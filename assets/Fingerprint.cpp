// The event's fingerprint in its canonical form.
#include "assets/Fingerprint.h"

#include <algorithm>

// Turns the participants and the prize settings into one text, hashes it, and mixes that hash with
// a number from the room into the draw's seed. Participants collects the entries, FingerprintText
// lays them out with the prizes, Fingerprint hashes the result, and DrawSeed takes that digest.
// Escaping keeps a tab or line end inside a name from passing for a separator. The functions keep
// no state, so equal input gives equal digests.
std::string EscapedField(std::string_view field)
{
    std::string out;
    for (const char c : field) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string UnescapedField(std::string_view field)
{
    std::string out;
    for (size_t i = 0; i < field.size(); ++i) {
        // A backslash at the very end has no partner and is kept as it is.
        if (field[i] != '\\' || i + 1 == field.size()) {
            out += field[i];
            continue;
        }
        const char c = field[++i];
        out += c == 't' ? '\t' : c == 'r' ? '\r' : c == 'n' ? '\n' : c;
    }
    return out;
}

CString ParticipantEntry(const CString& name, const CString& id, const CString& group)
{
    if (id.empty() && group.empty())
        return name;
    // FingerprintText escapes the whole entry again, so these tabs end up there as a backslash and
    // "t": name A with ID 7 and no group becomes the line A\t7\t.
    return EscapedField(name) + "\t" + EscapedField(id) + "\t" + EscapedField(group);
}

std::vector<CString> Participants(const DrawState& draw)
{
    std::vector<CString> entries;
    entries.reserve(static_cast<size_t>(draw.thumbCount));
    for (int k = 0; k < draw.thumbCount; ++k)
        if (draw.photoStatus[k] != PhotoOffList)
            entries.push_back(ParticipantEntry(draw.photoNames[k], draw.photoIds[k], draw.photoGroups[k]));
    return entries;
}

std::string FingerprintText(const std::vector<CString>& participants, const DrawState& prizes)
{
    std::string text = "vantor draw rule " + std::to_string(DrawRuleVersion) + "\n";
    text += "participants " + std::to_string(participants.size()) + "\n";
    for (const CString& name : participants)
        text += EscapedField(name) + "\n";
    text += "prizes " + std::to_string(prizes.prizeCount) + "\n";
    for (int i = 0; i < prizes.prizeCount; ++i) {
        text += EscapedField(prizes.prizeNames[i]) + "\t" + std::to_string(prizes.prizeSlots[i]) + "\t"
            + std::to_string(prizes.prizePerPress[i]);
        for (const CString& group : prizes.prizeGroups[i])
            text += "\t" + EscapedField(group);
        text += "\n";
    }
    text += std::string("repeat ") + (prizes.allowRepeat ? "1" : "0") + "\n";
    return text;
}

CSha256::Digest Fingerprint(const std::vector<CString>& participants, const DrawState& prizes)
{
    return CSha256::Of(FingerprintText(participants, prizes));
}

CSha256::Digest DrawSeed(const CSha256::Digest& fingerprint, const std::string& roomNumber)
{
    CSha256 hash;
    hash.Add("vantor seed");
    // The digest has a fixed 32 bytes, so the digits start at the same place in the hashed bytes.
    // They count as typed: 0123456 and 123456 give different seeds.
    hash.Add(fingerprint.data(), fingerprint.size());
    hash.Add(roomNumber);
    return hash.Finish();
}

bool IsRoomNumber(const std::string& text)
{
    return text.size() >= 6
        && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}
