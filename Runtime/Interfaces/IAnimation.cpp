// The animation binding base's path conversions (none unless a binding has
// them) and the skinning-pose hook.
#include "Runtime/Interfaces/IAnimation.h"

std::string IAnimationBinding::SerializedPropertyPathToCurveAttribute(Object&, const char*) const { return {}; }

std::string IAnimationBinding::CurveAttributeToSerializedPropertyPath(const GenericBinding&) const { return {}; }

namespace
{
SkinPoseJobFunction g_SkinningPoseHook = nullptr;
}

void SetSkinningPoseHook(SkinPoseJobFunction hook) { g_SkinningPoseHook = hook; }

SkinPoseJobFunction GetSkinningPoseHook() { return g_SkinningPoseHook; }
