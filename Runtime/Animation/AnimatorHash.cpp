// Animator name hashes through the runtime's name IDs.
#include "Runtime/Animation/AnimatorHash.h"

#include "Runtime/Animation/Kinetra/BuiltinNames.h"

int32_t StringToHash(std::string_view utf8Name)
{
    // Scripts may hand strings with embedded zeros; the name ends at the first.
    const std::string_view name = utf8Name.substr(0, utf8Name.find('\0'));
    return static_cast<int32_t>(kinetra::NameID(name));
}
