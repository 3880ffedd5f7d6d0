// MoxelEngine.DrivenRectTransformTracker: how layout components register
// the rect transform values they drive. The player keeps no such record,
// so both calls do nothing.
#pragma once

#include "Managed/Engine/DrivenTransformProperties.h"

namespace MoxelEngine
{
class Object;
class RectTransform;

struct DrivenRectTransformTracker
{
    void Add(Object* driver, RectTransform* rectTransform, DrivenTransformProperties drivenProperties);
    void Clear();
};
}  // namespace MoxelEngine
