/*
 * Checks that the scene IDs of one content file's network views are nonzero and unique, and logs
 * the views that break this. CheckSceneViewIDs passes over the objects once with a map from number
 * to holder, and carries on after a failure so that one run reports them all.
 */
#include "Tools/DataBuilder/SceneViewIDCheck.h"

#include <cstdint>
#include <map>
#include <string>

#include <yaml-cpp/yaml.h>

#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Networking/NetworkViewID.h"

namespace
{
// Falls back to the object's ID when no named GameObject matches, so the message still says which
// object is meant.
std::string ViewHolderName(const ContentFile& content, int64_t gameObjectID)
{
    for (const ContentObject& object : content.objects)
        if (object.id == gameObjectID && object.className == "GameObject" && object.node["m_Name"].IsDefined())
            return object.node["m_Name"].as<std::string>();
    return FormatString("(object %lld)", static_cast<long long>(gameObjectID));
}
}  // namespace

bool CheckSceneViewIDs(const ContentFile& content)
{
    bool kept = true;
    std::map<uint64_t, std::string> holders;
    for (const ContentObject& object : content.objects)
    {
        if (object.className != "NetworkView")
            continue;
        const YAML::Node id = object.node["m_ViewID"];
        const uint64_t type = id.IsMap() && id["m_Type"].IsDefined() ? id["m_Type"].as<uint64_t>() : 0;
        // Views of another type are passed over, so their numbers may repeat.
        if (type != NetworkViewID::kSceneViewID)
            continue;
        const uint64_t number = id["m_ID"].IsDefined() ? id["m_ID"].as<uint64_t>() : 0;
        const std::string name = ViewHolderName(content, object.ownerID);
        if (number == 0)
        {
            LogError(FormatString("%s: the network view of '%s' holds scene ID 0, which names no view",
                                  content.name.c_str(), name.c_str())
                         .c_str());
            kept = false;
            // Zero never enters the map, so two views with ID 0 are not also reported as sharing
            // it.
            continue;
        }
        // emplace keeps an existing entry, so a third view with the same number is reported
        // against the first holder.
        const auto [holder, first] = holders.emplace(number, name);
        if (!first)
        {
            LogError(FormatString("%s: the network views of '%s' and '%s' both hold scene ID %llu",
                                  content.name.c_str(), holder->second.c_str(), name.c_str(),
                                  static_cast<unsigned long long>(number))
                         .c_str());
            kept = false;
        }
    }
    return kept;
}
