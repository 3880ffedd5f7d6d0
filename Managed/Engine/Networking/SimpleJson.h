// SimpleJson: the JSON reader behind the match-making client. A JSON object
// becomes a Hashtable of string keys, an array an ArrayList, an integer a
// boxed Int64 (a boxed UInt64 when it is past Int64's range, so unsigned
// identifiers read whole), any other number a boxed Double, true/false a
// boxed Boolean and null a null. The text is outside input: it is refused
// past a length and a nesting depth, and on a duplicate key.
#pragma once

#include <cstddef>

#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/String.h"

namespace MoxelEngine
{
class SimpleJson
{
public:
    // Longer texts are refused before any parsing.
    static constexpr size_t kMaxTextBytes = 1 << 20;
    // Objects and arrays nested deeper than this fail the parse.
    static constexpr int kMaxDepth = 32;

    // True with the first value of the text (white space before it, nothing
    // after it examined); a null text succeeds with null. False, with null,
    // when the text does not begin with a JSON value or holds a number that
    // fits neither Int64, UInt64 nor a finite Double.
    static bool TryDeserializeObject(const ostrac::Ref<ostrac::String>& json, ostrac::Ref<ostrac::Object>& object);
    static bool TryDeserializeObject(const char* utf8, size_t byteCount, ostrac::Ref<ostrac::Object>& object);
};
}  // namespace MoxelEngine
