// The report of a key given to an object of a class that does not take it.
#include "Tools/DataBuilder/ContentKeyedObjects.h"

#include <cstring>

#include "Runtime/Core/StringFormat.h"
#include "Tools/DataBuilder/TextDiagnostics.h"

void ReportKeyOfAnotherClass(const ContentObject& object, const YAML::Node& given, const char* className,
                             const char* key)
{
    const bool vowel = className[0] != '\0' && std::strchr("AEIOU", className[0]) != nullptr;
    ReportTextError(object.part, given.Mark(),
                    FormatString("only %s %s takes '%s'", vowel ? "an" : "a", className, key));
}
