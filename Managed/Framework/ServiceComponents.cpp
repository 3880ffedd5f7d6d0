/*
 * Registers the Chartboost and AdColony components as script classes based on MonoBehaviour, under
 * the framework's assembly file name.
 */
#include "Managed/Framework/ServiceComponents.h"

#include "Managed/Framework/FrameworkAssembly.h"

OSTRAC_CLASS(ChartboostSDK::Chartboost, MoxelEngine::MonoBehaviour, ::Tollfen::kFrameworkAssemblyFileName,
             "ChartboostSDK", "Chartboost")
{
}
OSTRAC_CLASS(AdColony, MoxelEngine::MonoBehaviour, ::Tollfen::kFrameworkAssemblyFileName, "", "AdColony") {}
