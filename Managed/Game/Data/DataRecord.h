// What every record of the game's data offers (its tables, save profiles and
// text sheets): reading its XML form into the live record, which keeps its
// identity so screens may hold it across reloads, and producing that form.
// The records derive from this C++ base only; their script base is Object.
#pragma once

#include "Managed/Game/GameScript.h"

namespace bookstore
{
class DataRecord : public ostrac::Object
{
public:
    // Reads the text into a fresh record of this record's class and then
    // copies every field of it, public and private, into this record, so
    // the lists are those just read. Text that is no XML form of the record
    // raises the serializer's error with its line and column, and this
    // record keeps what it held.
    void Init(const Ref<String>& xml);
    // Does nothing.
    void Init() {}
    // Sets every field of `type` in `destination` to its value in `source`.
    static void UpdateForType(ostrac::Class* type, ostrac::Object* source, ostrac::Object* destination);
    Ref<String> GetXML();
};
}  // namespace bookstore
