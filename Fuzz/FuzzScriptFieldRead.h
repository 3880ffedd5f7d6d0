// For targets that read a script class's fields from stored bytes: the
// object model and the script manager with the game assembly loaded, as
// the player has them, and the three readers (plain, byte-swapped, and
// converting against the class's own tree, plain or swapped) that the
// selector's low two bits pick.
#pragma once

#include <cstdint>

#include "Platform/ScriptRuntime/Class.h"
#include "Runtime/Memory/DynamicArray.h"

class TypeTree;

// Once, in FuzzSetUp.
void StartFuzzScriptFields();
// The stored tree of the class's fields under a MonoBehaviour's base, made once per class.
const TypeTree& ScriptFieldTree(ostrac::Class* klass);
// Reads the bytes into the instance's fields; every reader leaves its input unlocked.
void ReadScriptFields(uint8_t selector, const DynamicArray<uint8_t>& bytes, ostrac::Object* instance,
                      ostrac::Class* klass);
