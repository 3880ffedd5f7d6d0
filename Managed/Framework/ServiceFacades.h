// The starts of the ad and push facades as the bootstrap calls them, in
// their order. This framework has no ad adapter or push service, so each
// start has nothing to bring up.
#pragma once

#include "Platform/ScriptRuntime/String.h"

namespace Tollfen
{
class Ad
{
public:
    static void Init() {}
};

class Push
{
public:
    static void Init() {}
    // The push service's id of this device: empty without a push service.
    static ostrac::Ref<ostrac::String> playerID() { return ostrac::String::Create(""); }
};
}  // namespace Tollfen
