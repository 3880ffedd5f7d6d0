// The framework's configuration records, kept by the configuration store
// and shipped as the text resources "Pirog/<class name>": ad units, the
// backend's keys, the push service's ids and social sharing. Fields are in
// their XML order.
#pragma once

#include <cstdint>

#include "Managed/Framework/PirogObject.h"
#include "Platform/ScriptRuntime/List.h"
#include "Platform/ScriptRuntime/ObjectAllocation.h"

namespace Tollfen
{
using TextRef = ostrac::Ref<ostrac::String>;

// A unit's rank in the mediation order, 1 asked first (an XML attribute).
class GenericAdUnit : public ostrac::Object
{
public:
    int32_t priority = 0;
};

class AdMobUnit : public GenericAdUnit
{
public:
    TextRef AdUnit;
};

class ChartboostUnit : public GenericAdUnit
{
};

// The engine maker's video ad network.
class MoxelUnit : public GenericAdUnit
{
public:
    TextRef AppId;
};

class AdColonyUnit : public GenericAdUnit
{
public:
    TextRef AppId;
    TextRef ZoneId;
};

class AdPlatform : public ostrac::Object
{
public:
    ostrac::Ref<AdMobUnit> AdMob = ostrac::New<AdMobUnit>();
    ostrac::Ref<ChartboostUnit> Chartboost = ostrac::New<ChartboostUnit>();
    ostrac::Ref<MoxelUnit> Moxel = ostrac::New<MoxelUnit>();
    ostrac::Ref<AdColonyUnit> AdColony = ostrac::New<AdColonyUnit>();
};

class AdConfig : public MarlConfig
{
public:
    // The section the ad adapters read.
    ostrac::Ref<AdPlatform> iOS = ostrac::New<AdPlatform>();
    // Carried in the file for the other mobile platform, not read here.
    ostrac::Ref<AdPlatform> Android = ostrac::New<AdPlatform>();
};

// The backend application's id and client key.
class CloudConfig : public MarlConfig
{
public:
    TextRef ApplicationID = ostrac::String::Create("");
    TextRef DotNetKey = ostrac::String::Create("");
};

class PushConfig : public MarlConfig
{
public:
    TextRef AppId;
    // Passed along to the push service for the other platform's channel.
    TextRef GCMProjectId;
};

// What a post with this id ("default", "recommend", "score", ...) shows.
class SocialObject : public ostrac::Object
{
public:
    TextRef Id;
    TextRef Picture;
    TextRef Link;
    TextRef Name;
    TextRef Caption;
    TextRef Description;
};

class SocialConfig : public MarlConfig
{
public:
    bool PublishPermission = false;
    // Seconds before one sender may send the same receiver another gift.
    int32_t GiftDelay = 0;
    TextRef InviteMessage;
    ostrac::Ref<ostrac::List<SocialObject*>> Objects = ostrac::List<SocialObject*>::Create();
};
}  // namespace Tollfen
