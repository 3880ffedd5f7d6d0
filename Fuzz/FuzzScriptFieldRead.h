// For targets that read a script class's fields from stored bytes: the
// object model and the script manager with the game's and the UI library's
// assemblies loaded, as the player has them, and the three readers (plain, byte-swapped, and
// converting against the class's own tree, plain or swapped) that the
// selector's low two bits pick.
#pragma once

#include <cstdint>

#include "Fuzz/FuzzHarness.h"
#include "Platform/ScriptRuntime/Class.h"
#include "Platform/ScriptRuntime/ClassOf.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Runtime/Memory/DynamicArray.h"

class TypeTree;

// Once, in FuzzSetUp.
void StartFuzzScriptFields();
// The stored tree of the class's fields under a MonoBehaviour's base, made once per class.
const TypeTree& ScriptFieldTree(ostrac::Class* klass);
// Reads the bytes into the instance's fields; every reader leaves its input unlocked.
void ReadScriptFields(uint8_t selector, const DynamicArray<uint8_t>& bytes, ostrac::Object* instance,
                      ostrac::Class* klass);

// A new T read from the input's bytes by the reader the selector picks,
// then handed to use.
template <class T, class Use>
void ReadAndUse(const FuzzInput& input, Use use)
{
    DynamicArray<uint8_t> bytes;
    bytes.assign(input.bytes, input.bytes + input.size);
    const ostrac::Ref<T> instance = ostrac::New<T>();
    ReadScriptFields(input.selector, bytes, instance.Get(), ostrac::ClassOf<T>());
    use(*instance);
}
