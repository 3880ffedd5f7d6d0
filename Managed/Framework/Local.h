// Tollfen.Local: the framework's two stores, one of profile records and one
// of configuration records. Configuration records are never saved at run time.
#pragma once

#include <memory>

#include "Managed/Framework/Pirog.h"
#include "Platform/ScriptRuntime/RegistrationAccess.h"

namespace Tollfen
{
class Local : public ostrac::Object
{
public:
    using ProfileStore = Pirog<MarlProfile>;
    using ConfigStore = Pirog<MarlConfig>;

    // Makes both stores and loads them, profiles first.
    static void Init();
    static void LoadProfile();
    static void LoadConfig();
    static ostrac::Ref<MarlProfile> GetProfile(const ostrac::Class* klass);
    static ostrac::Ref<MarlConfig> GetConfig(const ostrac::Class* klass);
    static void SaveProfile();
    static int32_t ProfileCount();
    static int32_t ConfigCount();
    static void UpdateProfilePirog(std::shared_ptr<ProfileStore> store);
    static std::shared_ptr<ProfileStore> GetProfilePirog();
    // Drops both stores, so a test program ends with no record alive.
    static void ResetForTests();

    class Stores;

private:
    OSTRAC_REGISTRATION_ACCESS;

    // The two stores, behind a static field of the class, so the runtime
    // releases their records when it shuts down.
    static Stores& Held();
    static ostrac::Ref<ostrac::Object> s_Stores;
};
}  // namespace Tollfen
