// Runs some script code at a boundary and returns the class of what
// it threw (null when it threw nothing).
#pragma once

#include "Platform/ScriptRuntime/Exception.h"

template <class F>
ostrac::Class* ThrownClass(F&& code)
{
    ostrac::Ref<ostrac::Exception> exception;
    ostrac::CallScript(code, &exception);
    return exception ? exception->GetClass() : nullptr;
}
