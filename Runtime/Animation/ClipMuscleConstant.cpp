// The clip constant's defaults.
#include "Runtime/Animation/ClipMuscleConstant.h"

namespace kinetra
{
ClipMuscleConstant::ClipMuscleConstant()
{
    for (int32_t& entry : m_IndexArray.values)
        entry = -1;
}
}  // namespace kinetra
