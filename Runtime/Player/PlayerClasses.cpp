// The player's own module: its settings managers and loading records, the
// classes of the areas below the module descriptors (the object model's
// further classes, asset bundles), which cannot list themselves, and the
// navigation interface over the player's scenes, and its internal calls.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/ClassRegistrationList.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Player/NavigationModule.h"
#include "Runtime/Player/PlayerBindings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
const ClassListEntry kPlayerClasses[] = {
    {UI::RectTransform::kClassID, Transform::kClassID, nullptr, &RegisterRectTransformClassInfo,
     &UI::RectTransform::InitializeClass, nullptr, nullptr},
    MOXEL_BUILT_CLASS(TimeManager, &TimeManager::InitializeClass, nullptr, &TimeManager::CleanupClass),
    MOXEL_BUILT_CLASS(TagManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(DelayedCallManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(ResourceManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PreloadData, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(NamedObject, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(BuildSettings, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(AssetBundle, nullptr, nullptr, nullptr),
    MOXEL_ASSET(AssetBundleManifest, 290, 130),
    MOXEL_BUILT_CLASS(RuntimeInitializeOnLoadManager, nullptr, nullptr, nullptr),
    MOXEL_BUILT_CLASS(PlayerSettings, nullptr, nullptr, nullptr),
};

void RegisterPlayerBindings()
{
    RegisterTimeBindings();
    RegisterRandomBindings();
    RegisterDebugBindings();
    RegisterSystemInfoBindings();
    RegisterLayerMaskBindings();
    RegisterApplicationBindings();
    RegisterPlayerPrefsBindings();
    RegisterLocalNotificationBindings();
}
}  // namespace

MOXEL_MODULE(moxel_player, kPlayerClasses, &InstallNavigationModule, &RegisterPlayerBindings);
