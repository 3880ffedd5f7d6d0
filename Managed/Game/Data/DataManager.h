// DataManager: every configuration table and save record of the game for
// the whole run, on the object "DatabaseListener", which survives scene
// loads. The records are made once and filled in place by each load, so
// screens may hold them; the five save documents live in the data folder
// under the persistent data path and are replaced atomically by a save.
#pragma once

#include <cstddef>

#include "Managed/Game/Data/ConfigTables.h"
#include "Managed/Game/Data/SaveProfiles.h"

namespace bookstore
{
// A save document larger than this is set aside unread.
constexpr size_t kMaxSaveDocumentBytes = 1024 * 1024;

class DataManager : public MoxelEngine::MonoBehaviour
{
public:
    // The first live DataManager keeps its object across scene loads, makes
    // the records and sets the data folder; any later one disables itself.
    void Awake();

    // LoadConfig, then LoadProfile, then IsLoaded.
    static void LoadData();
    // The nine configuration documents, in order; the first missing or
    // unreadable one ends the load with its error.
    static void LoadConfig();
    // The five save documents, in order, each from the data folder or, when
    // it has none, its first-run template. A save document that cannot be
    // read (it does not parse, is too large or is no regular file) is set
    // aside as "<name>.unreadable" with an error logged, and its template
    // read in its place.
    static void LoadProfile();
    // Produces all five texts first, then replaces each document through a
    // temporary file; a failed write raises its error with the document's
    // path, the documents written before it staying written.
    static void SaveProfile();
    static void SaveData() { SaveProfile(); }
    // Deletes every file directly in the data folder (not the folders in
    // it, nor anything above it), then LoadProfile.
    static void ResetProfile();
    static void ResetData() { ResetProfile(); }
    // Fills the five records from their first-run templates alone; nothing
    // in the data folder is read or changed.
    static void LoadTemplates();
    // Deletes every file directly in the data folder but the five save
    // documents.
    static void DeleteFilesBesideProfiles();
    // Deletes "<profileName>.xml" in the data folder when it is there.
    static void ClearProfile(const Ref<String>& profileName);

    static Ref<PlayerProfile> player;
    static Ref<ShopProfile> shopProfile;
    static Ref<LevelProfile> levelProfile;
    static Ref<StoryProfile> storyProfile;
    static Ref<AchievementProfile> achievement;
    static Ref<NpcPersonConfig> npcPersonConfig;
    static Ref<NpcEventConfig> npcEventConfig;
    static Ref<NpcStageConfig> npcStageConfig;
    static Ref<ShopConfig> shopConfig;
    static Ref<NpcConfig> npcConfig;
    static Ref<ItemConfig> itemConfig;
    static Ref<LevelNameConfig> levelNameConfig;
    static Ref<DialogConfig> dialogConfig;
    static Ref<LevelConfig> levelConfig;
    static Ref<AppConfig> appConfig;
    // The player's social-network id, set by the social layer after login.
    static Ref<String> fbId;
    static bool IsLoaded;

    // What a hosting page answers reaches these by message to
    // "DatabaseListener"; the text is outside input.
    void SaveProfileHandler(const Ref<String>& data);
    void AddPlayerHandler(const Ref<String>& data);
    void DeletePlayerHandler(const Ref<String>& data);
    // "null" reads the local player document and asks the page to insert a
    // row for fbId; otherwise each "0" of the reply's "DataReturn" array
    // that reads as a PlayerProfile replaces the player, in order, and
    // anything else is skipped with a warning.
    void LoadProfileHandler(const Ref<String>& data);

private:
    OSTRAC_REGISTRATION_ACCESS;

    static Ref<String> ReadConfig(const Ref<String>& fileName);
    static Ref<String> ReadProfile(const Ref<String>& fileName);
    static Ref<String> ReadTemplate(const Ref<String>& fileName);

    static Ref<String> dataPath;
    static Ref<String> debugMsg;
    static Ref<DataManager> instance;
};
}  // namespace bookstore
