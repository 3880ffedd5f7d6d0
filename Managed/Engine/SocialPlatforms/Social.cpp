// The active platform and the local stand-in.
#include "Managed/Engine/SocialPlatforms/Social.h"

#include "Managed/Engine/EngineAssembly.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"
#include "Platform/ScriptRuntime/Registration.h"

namespace MoxelEngine::SocialPlatforms
{
ostrac::Ref<LocalSocialPlatform> ActivePlatform::_active;

namespace
{
void Answer(const ostrac::Ref<BoolCallback>& callback, bool result)
{
    if (callback)
        callback->Invoke(result);
}
}  // namespace

ostrac::Ref<Impl::LocalUser> LocalSocialPlatform::localUser()
{
    if (!m_LocalUser)
        m_LocalUser = Impl::LocalUser::Create();
    return m_LocalUser;
}

void LocalSocialPlatform::ReportProgress(const ostrac::Ref<ostrac::String>&, double,
                                         const ostrac::Ref<BoolCallback>& callback)
{
    Answer(callback, false);
}

void LocalSocialPlatform::ReportScore(int64_t, const ostrac::Ref<ostrac::String>&,
                                      const ostrac::Ref<BoolCallback>& callback)
{
    Answer(callback, false);
}

void LocalSocialPlatform::Authenticate(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback)
{
    if (user != nullptr)
        user->SetAuthenticated(false);
    Answer(callback, false);
}

ISocialPlatform* ActivePlatform::Instance()
{
    if (!_active)
        return SelectSocialPlatform();
    return _active.Get();
}

ISocialPlatform* ActivePlatform::SelectSocialPlatform()
{
    _active = ostrac::New<LocalSocialPlatform>();
    return _active.Get();
}
}  // namespace MoxelEngine::SocialPlatforms

OSTRAC_CLASS(MoxelEngine::SocialPlatforms::LocalSocialPlatform, ostrac::Object, ::MoxelEngine::kEngineAssemblyFileName,
             MoxelEngine::SocialPlatforms::kSocialPlatformsNamespace, "LocalSocialPlatform")
{
    OSTRAC_FIELD(m_LocalUser).Private();
}
OSTRAC_CLASS(MoxelEngine::SocialPlatforms::ActivePlatform, ostrac::Object, ::MoxelEngine::kEngineAssemblyFileName,
             MoxelEngine::SocialPlatforms::kSocialPlatformsNamespace, "ActivePlatform")
{
    OSTRAC_STATIC_FIELD(_active).Private();
}
