// The internal calls of the backend SDK's script side (Parse.ParseClient and
// Parse.ParseAnalytics).
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace ostrac
{
class ArrayBase;
class String;
}  // namespace ostrac

namespace Parse::Calls
{
using ostrac::ArrayBase;
using ostrac::DeclaredCall;
using ostrac::String;

inline const DeclaredCall<void(String*, String*)> Initialize{
    "Parse.ParseClient::Initialize(System.String,System.String)"};
// The event's name and its dimensions as two text arrays of one length.
inline const DeclaredCall<void(String*, ArrayBase*, ArrayBase*)> TrackEvent{
    "Parse.ParseAnalytics::Internal_TrackEvent(System.String,System.String[],System.String[])"};
}  // namespace Parse::Calls
