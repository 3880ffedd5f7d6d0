// The active platform: the Game Center platform, made once.
#include "Managed/Engine/SocialPlatforms/Social.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Managed/Engine/SocialPlatforms/GameCenter/GameCenterPlatform.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms
{
// Keeps one platform object behind a static reference and builds it lazily: Instance returns what
// is stored, and SelectSocialPlatform fills the slot while it is still null.
ostrac::Ref<ostrac::Object> ActivePlatform::_active;

ISocialPlatform* ActivePlatform::Instance()
{
    if (!_active)
        return SelectSocialPlatform();
    // The field is typed as a plain object, so this cast is unchecked; it holds because the stored
    // object is a GameCenterPlatform.
    return static_cast<GameCenter::GameCenterPlatform*>(_active.Get());
}

ISocialPlatform* ActivePlatform::SelectSocialPlatform()
{
    ostrac::Ref<GameCenter::GameCenterPlatform> platform = ostrac::New<GameCenter::GameCenterPlatform>();
    // The static reference keeps the platform alive once the local one goes, so the raw pointer
    // returned stays valid.
    _active = platform;
    return platform.Get();
}
}  // namespace MoxelEngine::SocialPlatforms

OSTRAC_CLASS_IN(::MoxelEngine::kSocialPlatformsScope, MoxelEngine::SocialPlatforms::ActivePlatform, ostrac::Object)
{
    OSTRAC_STATIC_FIELD(_active).Private();
}
