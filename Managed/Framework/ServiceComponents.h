// The script components the bootstrap puts on the framework's objects: the
// backend component on "TollfenObject" and the two ad SDKs' components on
// their own objects, which the ad adapters find there.
#pragma once

#include "Managed/AdNetworks/AdColony.h"
#include "Managed/AdNetworks/Chartboost.h"
#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/Framework/Cloud.h"
