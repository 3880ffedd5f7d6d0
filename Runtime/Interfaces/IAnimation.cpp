// The animation binding base's path conversions: none unless a binding has them.
#include "Runtime/Interfaces/IAnimation.h"

std::string IAnimationBinding::SerializedPropertyPathToCurveAttribute(Object&, const char*) const { return {}; }

std::string IAnimationBinding::CurveAttributeToSerializedPropertyPath(const GenericBinding&) const { return {}; }
