// System.Guid as the scripts use it: a new random identity in its standard
// text form.
#pragma once

#include "Platform/ScriptRuntime/Ref.h"

namespace ostrac
{
class String;

// Guid.NewGuid().ToString(): 16 random bytes from the system, printed in
// byte order as 36 characters "xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx" in
// lowercase hexadecimal.
Ref<String> NewGuidText();
}  // namespace ostrac
