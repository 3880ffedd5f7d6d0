/*
 * Keeps the profile store and the configuration store in one holder object, made on first use and
 * kept by a registered static field. Init has to come before the load and save calls, which raise
 * InvalidOperationException while their store is absent. The getters and counts answer null or
 * zero in that state instead.
 */
#include "Managed/Framework/Local.h"

#include <utility>

#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/Exception.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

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

ostrac::Ref<ostrac::Object> Local::s_Stores;

class Local::Stores : public ostrac::Object
{
public:
    std::shared_ptr<ProfileStore> profilePirog;
    std::shared_ptr<ConfigStore> configPirog;
};

Local::Stores& Local::Held()
{
    // Tested on each call, so the first use after ResetForTests gets a new, empty holder and not a
    // null reference.
    if (!s_Stores)
        s_Stores = ostrac::New<Stores>();
    return *static_cast<Stores*>(s_Stores.Get());
}

void Local::Init()
{
    // Both stores are in place before either loads, so an error from a profile record leaves both
    // present, with the configuration records still unread.
    Held().profilePirog = std::make_shared<ProfileStore>();
    Held().configPirog = std::make_shared<ConfigStore>();
    LoadProfile();
    LoadConfig();
}

void Local::LoadProfile() { Made(Held().profilePirog).Load(); }

void Local::LoadConfig() { Made(Held().configPirog).Load(); }

ostrac::Ref<MarlProfile> Local::GetProfile(const ostrac::Class* klass)
{
    return Held().profilePirog ? Held().profilePirog->Get(klass) : ostrac::Ref<MarlProfile>();
}

ostrac::Ref<MarlConfig> Local::GetConfig(const ostrac::Class* klass)
{
    return Held().configPirog ? Held().configPirog->Get(klass) : ostrac::Ref<MarlConfig>();
}

void Local::SaveProfile() { Made(Held().profilePirog).Save(); }

int32_t Local::ProfileCount() { return Held().profilePirog ? Held().profilePirog->ObjectCount() : 0; }

int32_t Local::ConfigCount() { return Held().configPirog ? Held().configPirog->ObjectCount() : 0; }

// A null store is accepted: GetProfile then answers null, while LoadProfile and SaveProfile raise.
void Local::UpdateProfilePirog(std::shared_ptr<ProfileStore> store) { Held().profilePirog = std::move(store); }

std::shared_ptr<Local::ProfileStore> Local::GetProfilePirog() { return Held().profilePirog; }

// A pointer taken earlier from GetProfilePirog keeps that store and its records alive past this
// call.
void Local::ResetForTests() { s_Stores = nullptr; }
}  // namespace Tollfen

TOLLFEN_CLASS(Tollfen::Local, ostrac::Object) { OSTRAC_STATIC_FIELD(s_Stores).Private(); }
TOLLFEN_CLASS(Tollfen::Local::Stores, ostrac::Object, "Local/Stores") {}
