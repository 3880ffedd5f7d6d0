// The file that keeps the scheduled local notifications between runs, since
// this platform has no system scheduler: a JSON document listing each
// notification as a tagged dictionary value, so numbers keep their type
// codes and data, dates and key order survive the round trip. The file
// comes from disk and may be anything; the reader checks every part.
#pragma once

#include <string>
#include <vector>

#include "Platform/Host/DictionaryValue.h"

// Values nested deeper than this are refused, reading and writing alike.
constexpr int kMaxDictionaryValueDepth = 32;

std::string EncodeLocalNotificationSchedule(const std::vector<DictionaryValue>& notifications);

// False, with the reason in *error and nothing in notifications, for text
// that is not a schedule this program wrote: malformed JSON, an unknown
// version, a value of an unknown tag or wrong shape, nesting past the depth
// bound, a notification that is not a dictionary.
bool DecodeLocalNotificationSchedule(const std::string& text, std::vector<DictionaryValue>& notifications,
                                     std::string* error);
