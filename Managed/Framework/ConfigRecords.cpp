// The records register in declaration order, which is the order the
// configuration store keeps them in.
#include "Managed/Framework/ConfigRecords.h"

#include "Managed/Framework/FrameworkAssembly.h"
#include "Platform/ScriptRuntime/XmlSerializer.h"

using ostrac::XmlAttributeAttribute;

// The attribute mark makes priority an XML attribute of the unit's element, not a child element.
// The unit classes below name GenericAdUnit as their base and list just the fields they add
// themselves.
TOLLFEN_CLASS(Tollfen::GenericAdUnit, ostrac::Object) { OSTRAC_FIELDS(priority).Attribute<XmlAttributeAttribute>(); }
TOLLFEN_CLASS(Tollfen::AdMobUnit, Tollfen::GenericAdUnit) { OSTRAC_FIELDS(AdUnit); }
TOLLFEN_CLASS(Tollfen::ChartboostUnit, Tollfen::GenericAdUnit) {}
TOLLFEN_CLASS(Tollfen::MoxelUnit, Tollfen::GenericAdUnit) { OSTRAC_FIELDS(AppId); }
TOLLFEN_CLASS(Tollfen::AdColonyUnit, Tollfen::GenericAdUnit) { OSTRAC_FIELDS(AppId, ZoneId); }
TOLLFEN_CLASS(Tollfen::AdPlatform, ostrac::Object) { OSTRAC_FIELDS(AdMob, Chartboost, Moxel, AdColony); }
TOLLFEN_CLASS(Tollfen::AdConfig, Tollfen::MarlConfig) { OSTRAC_FIELDS(iOS, Android); }
TOLLFEN_CLASS(Tollfen::CloudConfig, Tollfen::MarlConfig) { OSTRAC_FIELDS(ApplicationID, DotNetKey); }
TOLLFEN_CLASS(Tollfen::PushConfig, Tollfen::MarlConfig) { OSTRAC_FIELDS(AppId, GCMProjectId); }
TOLLFEN_CLASS(Tollfen::SocialObject, ostrac::Object)
{
    // Id has a call of its own because the mark applies to the fields of the call it is chained
    // to. Merged with the next call, Id would lose the mark or the other fields would gain it.
    OSTRAC_FIELDS(Id).Attribute<XmlAttributeAttribute>();
    OSTRAC_FIELDS(Picture, Link, Name, Caption, Description);
}
TOLLFEN_CLASS(Tollfen::SocialConfig, Tollfen::MarlConfig)
{
    OSTRAC_FIELDS(PublishPermission, GiftDelay, InviteMessage, Objects);
}
