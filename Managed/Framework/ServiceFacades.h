// The starts of the social, ad and push facades as the bootstrap calls them,
// in their order. This framework has no social network controller, ad
// adapter or push service, so each start has nothing to bring up.
#pragma once

namespace Tollfen
{
class Social
{
public:
    static void Init() {}
};

class Ad
{
public:
    static void Init() {}
};

class Push
{
public:
    static void Init() {}
};
}  // namespace Tollfen
