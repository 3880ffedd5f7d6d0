// The texts the social screens' rows show of other players: names come from
// the backend as their owners typed them, so they are cut to what a row can
// show (never inside a UTF-16 surrogate pair), and a gift's delay as
// minutes and seconds.
#pragma once

#include <cstdint>
#include <string>

#include "Managed/Game/GameScript.h"

namespace bookstore
{
// Characters of a board row's name before it is cut and ".." follows.
inline constexpr int32_t kBoardNameCharacters = 20;

// firstName + " " + lastName, cut to kBoardNameCharacters characters and
// ".." when longer. Null parts count as empty.
Ref<String> BoardRowName(const Ref<String>& firstName, const Ref<String>& lastName);

// The inbox's two-line form of a sender's name: the first word on line 1
// (cut to 7 characters and ".." from 9 characters on), the rest on line 2
// (cut to 7 characters and ".." when the name is longer than 16
// characters, and left empty when fewer than 7 follow the space then); a
// name without a space on line 1 alone. Null counts as empty.
Ref<String> TwoLineName(const Ref<String>& name);

// Whether both are texts and the same text.
bool SameText(const Ref<String>& a, const Ref<String>& b);

// Seconds as "mm:ss", each with at least two digits; a negative delay
// shows "00:00".
std::string DelayText(int32_t seconds);
}  // namespace bookstore
