// The class library's arithmetic exceptions: System.ArithmeticException and
// System.OverflowException, raised by checked conversions of numbers.
#pragma once

#include "Platform/ScriptRuntime/Exception.h"

namespace ostrac
{
class ArithmeticException : public SystemException
{
};
class OverflowException : public ArithmeticException
{
};
} // namespace ostrac
