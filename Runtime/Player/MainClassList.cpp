// The main class registration list, after the object model's own classes.
// Placeholders stand in for the classes this build does not implement.
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Modules/ClassListMacros.h"
#include "Runtime/Objects/DelayedCallManager.h"
#include "Runtime/Objects/RectTransform.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/Loading/PreloadData.h"
#include "Runtime/Player/Loading/ResourceManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"

namespace
{
// RectTransform is written out in full because its row names Transform as the base and uses a
// separate registration function. The built classes take their initialize and cleanup callbacks as
// the first and last callback arguments, with null where there is nothing to run; TimeManager is
// the one built class here with both. The remaining macros take a class name and numbers instead
// of callbacks, so these rows need no header for their class.
const ClassListEntry kMainClassList[] = {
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
    MOXEL_BEHAVIOUR(WindZone, 182, 8),
    MOXEL_ASSET(SpeedTreeWindAsset, 228, 130),
    MOXEL_BEHAVIOUR(NetworkView, 148, 8),
    MOXEL_GLOBAL_MANAGER(NetworkManager, 149),
    MOXEL_GLOBAL_MANAGER(MasterServerInterface, 155),
};
}  // namespace

ClassList GetMainClassList()
{
    // The count comes from the array's size, so a new row is included without another edit. The
    // array is static, so its address stays valid after the return.
    return ClassList{kMainClassList, static_cast<int>(sizeof(kMainClassList) / sizeof(kMainClassList[0]))};
}
