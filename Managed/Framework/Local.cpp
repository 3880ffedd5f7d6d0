#include "Managed/Framework/Local.h"

#include <utility>

#include "Platform/ScriptRuntime/Exception.h"

namespace Tollfen
{
namespace
{
template <class Store> Store& Made(const std::shared_ptr<Store>& store)
{
    if (!store)
        ostrac::Raise<ostrac::InvalidOperationException>("The framework's stores are made by Tollfen.Local::Init");
    return *store;
}
}  // namespace

std::shared_ptr<Local::ProfileStore> Local::profilePirog;
std::shared_ptr<Local::ConfigStore> Local::configPirog;

void Local::Init()
{
    profilePirog = std::make_shared<ProfileStore>();
    configPirog = std::make_shared<ConfigStore>();
    LoadProfile();
    LoadConfig();
}

void Local::LoadProfile() { Made(profilePirog).Load(); }

void Local::LoadConfig() { Made(configPirog).Load(); }

ostrac::Ref<MarlProfile> Local::GetProfile(const ostrac::Class* klass)
{
    return profilePirog ? profilePirog->Get(klass) : ostrac::Ref<MarlProfile>();
}

ostrac::Ref<MarlConfig> Local::GetConfig(const ostrac::Class* klass)
{
    return configPirog ? configPirog->Get(klass) : ostrac::Ref<MarlConfig>();
}

void Local::SaveProfile() { Made(profilePirog).Save(); }

int32_t Local::ProfileCount() { return profilePirog ? profilePirog->ObjectCount() : 0; }

int32_t Local::ConfigCount() { return configPirog ? configPirog->ObjectCount() : 0; }

void Local::UpdateProfilePirog(std::shared_ptr<ProfileStore> store) { profilePirog = std::move(store); }

std::shared_ptr<Local::ProfileStore> Local::GetProfilePirog() { return profilePirog; }

void Local::ResetForTests()
{
    profilePirog.reset();
    configPirog.reset();
}
}  // namespace Tollfen
