// The records register in declaration order, which is the order the
// configuration store keeps them in.
#include "Managed/Framework/ConfigRecords.h"

#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"

using ostrac::XmlAttributeAttribute;

TOLLFEN_CLASS(Tollfen::GenericAdUnit, ostrac::Object)
{
    OSTRAC_FIELD(priority).Attribute<XmlAttributeAttribute>();
}
TOLLFEN_CLASS(Tollfen::AdMobUnit, Tollfen::GenericAdUnit) { OSTRAC_FIELD(AdUnit); }
TOLLFEN_CLASS(Tollfen::ChartboostUnit, Tollfen::GenericAdUnit) {}
TOLLFEN_CLASS(Tollfen::MoxelUnit, Tollfen::GenericAdUnit) { OSTRAC_FIELD(AppId); }
TOLLFEN_CLASS(Tollfen::AdColonyUnit, Tollfen::GenericAdUnit)
{
    OSTRAC_FIELD(AppId);
    OSTRAC_FIELD(ZoneId);
}
TOLLFEN_CLASS(Tollfen::AdPlatform, ostrac::Object)
{
    OSTRAC_FIELD(AdMob);
    OSTRAC_FIELD(Chartboost);
    OSTRAC_FIELD(Moxel);
    OSTRAC_FIELD(AdColony);
}
TOLLFEN_CLASS(Tollfen::AdConfig, Tollfen::MarlConfig)
{
    OSTRAC_FIELD(iOS);
    OSTRAC_FIELD(Android);
}
TOLLFEN_CLASS(Tollfen::CloudConfig, Tollfen::MarlConfig)
{
    OSTRAC_FIELD(ApplicationID);
    OSTRAC_FIELD(DotNetKey);
}
TOLLFEN_CLASS(Tollfen::PushConfig, Tollfen::MarlConfig)
{
    OSTRAC_FIELD(AppId);
    OSTRAC_FIELD(GCMProjectId);
}
TOLLFEN_CLASS(Tollfen::SocialObject, ostrac::Object)
{
    OSTRAC_FIELD(Id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELD(Picture);
    OSTRAC_FIELD(Link);
    OSTRAC_FIELD(Name);
    OSTRAC_FIELD(Caption);
    OSTRAC_FIELD(Description);
}
TOLLFEN_CLASS(Tollfen::SocialConfig, Tollfen::MarlConfig)
{
    OSTRAC_FIELD(PublishPermission);
    OSTRAC_FIELD(GiftDelay);
    OSTRAC_FIELD(InviteMessage);
    OSTRAC_FIELD(Objects);
}
