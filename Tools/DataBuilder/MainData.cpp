// The managers of "mainData" under fixed path IDs: first the seven that
// start-up preloads, in preload order, then the time and tag managers.
#include "Tools/DataBuilder/MainData.h"

#include "Runtime/Camera/GraphicsSettings.h"
#include "Runtime/Camera/QualitySettings.h"
#include "Runtime/CloudWebServices/CloudWebServicesManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Player/BuildSettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Player/TimeManager.h"
#include "Runtime/Serialize/SerializedFileFormat.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"

namespace
{
const int kMainDataClassIDs[] = {
    PlayerSettings::kClassID,   InputManager::kClassID,
    BuildSettings::kClassID,    GraphicsSettings::kClassID,
    QualitySettings::kClassID,  RuntimeInitializeOnLoadManager::kClassID,
    CloudWebServicesManager::kClassID, TimeManager::kClassID,
    TagManager::kClassID,
};

// What the stored managers hold beyond their constructors' defaults.
void GiveStoredDefaults(Object& manager)
{
    // The data is made for this engine version.
    if (BuildSettings* build = DynamicObjectCast<BuildSettings>(&manager))
        build->m_Version = kSerializedFileEngineVersion;
    // Reading a tag manager starts from the built-in tags and layers, so
    // the stored one holds them too.
    if (TagManager* tags = DynamicObjectCast<TagManager>(&manager))
        tags->ResetToDefaults();
}
}  // namespace

bool AddMainDataObjects(BuiltFile& file)
{
    int64_t pathID = 1;
    for (int classID : kMainDataClassIDs)
    {
        Object* manager = Object::Produce(classID, 0, kMemBaseObjectId, kCreateAndRegister);
        if (manager == nullptr)
        {
            LogError(FormatString("%s: class %d cannot be produced", file.name.c_str(), classID).c_str());
            return false;
        }
        manager->Reset();
        GiveStoredDefaults(*manager);
        file.objects.push_back(BuiltObject{pathID++, manager});
    }
    return true;
}
