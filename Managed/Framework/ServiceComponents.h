// The script components the bootstrap puts on the framework's objects: the
// backend component on "TollfenObject" and the two ad SDKs' components on
// their own objects, which the ad adapters find there.
#pragma once

#include "Managed/Engine/MonoBehaviour.h"

namespace Tollfen
{
// The backend facade's requests run as coroutines of this component.
class ParseCloud : public MoxelEngine::MonoBehaviour
{
};
}  // namespace Tollfen

namespace ChartboostSDK
{
class Chartboost : public MoxelEngine::MonoBehaviour
{
};
}  // namespace ChartboostSDK

class AdColony : public MoxelEngine::MonoBehaviour
{
};
