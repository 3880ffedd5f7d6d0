// The start of the ad facade as the bootstrap calls it. This framework has
// no ad adapter, so the start has nothing to bring up.
#pragma once

#include "Managed/Framework/Push.h"

namespace Tollfen
{
class Ad
{
public:
    static void Init() {}
};
}  // namespace Tollfen
