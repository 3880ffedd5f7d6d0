// The internal calls of Tollfen.LocalServices: whether this machine's run
// asks the social SDK to answer from the fixture shipped in the data, what
// the ad folder's manifest has the ad networks answer, and the plugin
// message queue through which the SDK layers raise their events.
#pragma once

#include "Platform/ScriptRuntime/InternalCall.h"

namespace Tollfen::Calls::LocalServices
{
using ostrac::DeclaredCall;
using ostrac::Ref;
using ostrac::String;

inline const DeclaredCall<bool()> get_isEnabled{"Tollfen.LocalServices::get_isEnabled()"};
// The manifest's "networks" object as JSON text; empty for none.
inline const DeclaredCall<Ref<String>()> get_adNetworks{"Tollfen.LocalServices::get_adNetworks()"};
// Queued from any thread, delivered on the main thread once per frame.
inline const DeclaredCall<void(String*, String*, String*)> QueuePluginMessage{
    "Tollfen.LocalServices::QueuePluginMessage(System.String,System.String,System.String)"};
}  // namespace Tollfen::Calls::LocalServices
