// Argument adaptation of calls by name.
#include "Runtime/Mono/ScriptingArgumentConversion.h"

#include <cmath>
#include <limits>

#include "Platform/ScriptRuntime/Type.h"
#include "Runtime/Mono/ScriptingArguments.h"
#include "Runtime/Mono/ScriptingClasses.h"
#include "Runtime/Mono/ScriptingMembers.h"
#include "Runtime/Mono/ScriptingObjects.h"

namespace
{
// A range test, which counts on the runtime numbering its primitive types in one run from boolean
// to double.
bool IsPrimitive(int code) { return code >= ostrac::kTypeBoolean && code <= ostrac::kTypeDouble; }

// The argument's number as a double, when it is an int, float or double.
bool ReadNumber(ScriptingObjectPtr argument, int code, double& number)
{
    // The box holds raw bytes, so the code must be the argument's own type code: it selects the
    // type they are read as. An int32 and a float both fit a double exactly, so nothing is lost
    // before the conversion to the target type.
    const void* value = ScriptingUnboxValue(argument);
    switch (code)
    {
        case ostrac::kTypeInt32: number = *static_cast<const int32_t*>(value); return true;
        case ostrac::kTypeSingle: number = *static_cast<const float*>(value); return true;
        case ostrac::kTypeDouble: number = *static_cast<const double*>(value); return true;
        default: return false;
    }
}

// The converted box, or null for a combination without a conversion.
ScriptingObjectRef ConvertNumber(ScriptingObjectPtr argument, int from, ScriptingTypePtr parameter)
{
    const int to = ScriptingTypeGetTypeCode(parameter);
    double number = 0.0;
    // Booleans, characters and the other integer widths stop here, since ReadNumber knows three
    // types only.
    if (from == to || !ReadNumber(argument, from, number))
        return nullptr;
    // The box is made with the parameter's class, so its data has the size and layout the method
    // expects.
    ScriptingClassPtr klass = ScriptingClassFromType(parameter);
    switch (to)
    {
        case ostrac::kTypeInt32:
        {
            const int32_t value = SaturatingFloatToInt32(number);
            return ScriptingBoxValue(klass, &value);
        }
        case ostrac::kTypeSingle:
        {
            // May round: the int 16777217 becomes 16777216, as a float has 24 bits of precision.
            const float value = static_cast<float>(number);
            return ScriptingBoxValue(klass, &value);
        }
        case ostrac::kTypeDouble: return ScriptingBoxValue(klass, &number);
        default: return nullptr;
    }
}
}  // namespace

int32_t SaturatingFloatToInt32(double value)
{
    // Tested first, because NaN fails both range comparisons and would reach the cast.
    if (std::isnan(value))
        return 0;
    // Both int32 limits are exact as doubles, so the comparisons are exact too: 3e9 gives
    // 2147483647, -3e9 gives -2147483648, and -2.7 passes both and is cut to -2.
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max()))
        return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min()))
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

bool AddArgumentForParameter(ScriptingArguments& arguments, ScriptingTypePtr parameter, ScriptingObjectPtr argument,
                             ScriptingObjectRef& converted)
{
    if (parameter == nullptr || argument == nullptr)
        return false;
    ScriptingClassPtr argumentClass = ScriptingObjectGetClass(argument);
    ScriptingClassPtr parameterClass = ScriptingClassFromType(parameter);
    const int argumentCode = ScriptingTypeGetTypeCode(ScriptingClassGetType(argumentClass));
    const int parameterCode = ScriptingTypeGetTypeCode(parameter);
    if (IsPrimitive(parameterCode))
    {
        if (argumentCode == parameterCode)
        {
            // Points at the data inside the argument's box, with no copy made, so the box has to
            // stay alive until the call is over.
            arguments.AddValuePointer(ScriptingUnboxValue(argument));
            return true;
        }
        // The new box is kept in the caller's reference because the block stores only the address
        // of its data. A double 2.9 for an int parameter arrives as a box holding 2.
        converted = ConvertNumber(argument, argumentCode, parameter);
        if (converted == nullptr)
            return false;
        arguments.AddValuePointer(ScriptingUnboxValue(converted.Get()));
        return true;
    }
    switch (parameterCode)
    {
        case ostrac::kTypeString:
            if (argumentCode != ostrac::kTypeString)
                return false;
            arguments.AddObject(argument);
            return true;
        // Takes an argument of any class; a boxed number is passed as its box, not unboxed.
        case ostrac::kTypeObject: arguments.AddObject(argument); return true;
        case ostrac::kTypeValueType:
            // The classes must be identical: the method reads the bytes by its own parameter's
            // layout.
            if (argumentClass != parameterClass)
                return false;
            arguments.AddStruct(ScriptingUnboxValue(argument));
            return true;
        case ostrac::kTypeClass:
            if (!ScriptingClassIsSubclassOf(argumentClass, parameterClass))
                return false;
            arguments.AddObject(argument);
            return true;
        default: return false;
    }
}
