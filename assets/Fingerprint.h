// The event's fingerprint: SHA-256 over what decides the draw, written in one canonical form that
// is the same on every system, so that the staff can compare it before the evening and anyone can
// recompute it afterwards. Photo contents are not part of it.
#pragma once

#include "engine/DrawState.h"
#include "engine/Sha256.h"

#include <string>
#include <string_view>
#include <vector>

// The version of the draw's rule: what the same seed and events replay to. Raised whenever the
// draw would pick differently.
constexpr int DrawRuleVersion = 1;

// A field of a canonical text: a backslash, tab, carriage return or line feed in it written as a
// backslash followed by "\", "t", "r" or "n", so that fields and lines stay apart.
std::string EscapedField(std::string_view field);
// And back: a backslash before anything else stands for itself.
std::string UnescapedField(std::string_view field);

// A participant's entry in the canonical text: their name as shown; with the organiser's list, when
// it gives them an ID or a group, the name, ID and group, each an EscapedField, joined by tabs.
CString ParticipantEntry(const CString& name, const CString& id, const CString& group);
// Everyone who takes part, in the draw's order: each thumbnail's entry, but for those the organiser's
// list has left out since.
std::vector<CString> Participants(const DrawState& draw);

// The canonical text the fingerprint is taken over, line by line, each ending in "\n":
//   "vantor draw rule <version>"
//   "participants <n>", then each participant's entry in the draw's order
//   "prizes <n>", then each prize as "<name>\t<winners>\t<per press>", followed by "\t<group>" for
//   each group its winners must come from, when only some may win it
//   "repeat <0|1>"
// Names are UTF-8, each an EscapedField.
std::string FingerprintText(const std::vector<CString>& participants, const DrawState& prizes);
CSha256::Digest Fingerprint(const std::vector<CString>& participants, const DrawState& prizes);

// The draw's seed from the fingerprint and the number a guest called out (its digits as typed):
// SHA-256 of "vantor seed", the fingerprint's 32 bytes and the digits. Nobody can choose it, and
// anyone can recompute it.
CSha256::Digest DrawSeed(const CSha256::Digest& fingerprint, const std::string& roomNumber);
// Whether a number from the room is one: six digits or more, and nothing else.
bool IsRoomNumber(const std::string& text);
