/*
 * Turns a script's string into a fast property index through a UTF-8 copy that outlives the
 * lookup.
 */
#include "Runtime/Player/ScriptingPropertyID.h"

#include <string>

#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Support/FastPropertyName.h"

int32_t ScriptingStringToPropertyID(ScriptingStringPtr name)
{
    if (name == nullptr)
        return -1;
    const std::string utf8 = ScriptingStringToUTF8(name);
    FastPropertyName property;
    property.Init(utf8.c_str());
    return property.index;
}
