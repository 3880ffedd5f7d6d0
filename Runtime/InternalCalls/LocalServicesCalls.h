// The internal call of Tollfen.LocalServices: whether this machine's run
// asks the service SDKs to answer from the fixtures shipped in the data.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace Tollfen::Calls::LocalServices
{
using ostrac::DeclaredCall;

inline const DeclaredCall<bool()> get_isEnabled{"Tollfen.LocalServices::get_isEnabled()"};
}  // namespace Tollfen::Calls::LocalServices
