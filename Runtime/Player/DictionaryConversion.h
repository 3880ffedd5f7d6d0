// Converting a notification's user info between the shell's dictionary
// values and script collections: dictionaries become Hashtables, arrays and
// data ArrayLists, dates DateTimes, numbers the boxed type their type code
// names; back, any IDictionary and IList, strings, DateTimes and the boxed
// 32- and 64-bit integers, floats, doubles and booleans. Script code only:
// an unsupported key or value, nesting deeper than kMaxDictionaryValueDepth
// or a collection that contains itself raises MoxelException "Invalid
// key/value type.".
#pragma once

#include <cstdint>

#include "Platform/Host/DictionaryValue.h"
#include "Platform/ScriptRuntime/Ref.h"

inline constexpr char kInvalidKeyValueTypeMessage[] = "Invalid key/value type.";

// DateTime ticks of the platform's reference date, 2001-01-01 00:00 UTC.
inline constexpr int64_t kReferenceDateTicks = 631139040000000000;
inline constexpr int64_t kTicksPerSecond = 10000000;

// Null where the value has no script form (a number of another type code).
ostrac::Ref<ostrac::Object> DictionaryValueToManaged(const DictionaryValue& value);
// The dictionary value of a script object; a null object gives a null value.
DictionaryValue ManagedToDictionaryValue(ostrac::Object* object);

// Dates are seconds since the Unix epoch on the shell's side; ticks outside
// DateTime's range are clamped to it.
int64_t UnixSecondsToTicks(double unixSeconds);
double TicksToUnixSeconds(int64_t ticks);
