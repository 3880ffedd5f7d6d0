// Tollfen.Platform: the running platform's family, as the keyed-object store
// tells where records live.
#pragma once

namespace Tollfen
{
class Platform
{
public:
    static bool isMobile();
    static bool isWeb();
    static bool isDesktop();
    static bool isEditor();
};
}  // namespace Tollfen
