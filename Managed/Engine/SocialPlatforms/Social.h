// MoxelEngine.Social: the scripts' door to the platform's social service,
// forwarding to the active platform. ActivePlatform makes that platform on
// first use and keeps it for the process. Without Game Center on this
// system the platform is a local stand-in: its user never signs in and
// every report answers false.
#pragma once

#include <cstdint>

#include "Managed/Engine/SocialPlatforms/UserProfile.h"

namespace MoxelEngine::SocialPlatforms
{
using BoolCallback = Events::MoxelAction<bool>;

// MoxelEngine.SocialPlatforms.ISocialPlatform: what the facade needs of a platform.
class ISocialPlatform
{
public:
    virtual ~ISocialPlatform() = default;
    virtual ostrac::Ref<Impl::LocalUser> localUser() = 0;
    virtual void ReportProgress(const ostrac::Ref<ostrac::String>& achievementID, double progress,
                                const ostrac::Ref<BoolCallback>& callback) = 0;
    virtual void ReportScore(int64_t score, const ostrac::Ref<ostrac::String>& board,
                             const ostrac::Ref<BoolCallback>& callback) = 0;
    virtual void Authenticate(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback) = 0;
};

// The platform where no social service is reachable.
class LocalSocialPlatform : public ostrac::Object, public ISocialPlatform
{
public:
    ostrac::Ref<Impl::LocalUser> localUser() override;
    void ReportProgress(const ostrac::Ref<ostrac::String>& achievementID, double progress,
                        const ostrac::Ref<BoolCallback>& callback) override;
    void ReportScore(int64_t score, const ostrac::Ref<ostrac::String>& board,
                     const ostrac::Ref<BoolCallback>& callback) override;
    // The user stays signed out; the callback hears false.
    void Authenticate(Impl::LocalUser* user, const ostrac::Ref<BoolCallback>& callback) override;

private:
    OSTRAC_REGISTRATION_ACCESS;
    ostrac::Ref<Impl::LocalUser> m_LocalUser;
};

class ActivePlatform : public ostrac::Object
{
public:
    // Made on first use, then the same for the process.
    static ISocialPlatform* Instance();

private:
    OSTRAC_REGISTRATION_ACCESS;
    static ISocialPlatform* SelectSocialPlatform();
    static ostrac::Ref<LocalSocialPlatform> _active;
};

class Social
{
public:
    static ISocialPlatform* Active() { return ActivePlatform::Instance(); }
    static ostrac::Ref<Impl::LocalUser> localUser() { return Active()->localUser(); }
    static void ReportProgress(const ostrac::Ref<ostrac::String>& achievementID, double progress,
                               const ostrac::Ref<BoolCallback>& callback)
    {
        Active()->ReportProgress(achievementID, progress, callback);
    }
    static void ReportScore(int64_t score, const ostrac::Ref<ostrac::String>& board,
                            const ostrac::Ref<BoolCallback>& callback)
    {
        Active()->ReportScore(score, board, callback);
    }
};
}  // namespace MoxelEngine::SocialPlatforms
