// MoxelEngine.Animator: the component that runs an animator controller.
// Scripts reach its trigger parameters by name and the name hash that all
// animator names, paths and tags use.
#pragma once

#include <cstdint>

#include "Managed/Engine/Behaviour.h"
#include "Managed/Engine/RuntimeAnimatorController.h"

namespace MoxelEngine
{
class Animator : public Behaviour
{
public:
    // The CRC-32 of the name's UTF-8 bytes; 0 for null and for "".
    static int32_t StringToHash(const ostrac::Ref<ostrac::String>& name);

    // A name that is no trigger parameter changes nothing.
    void SetTrigger(const ostrac::Ref<ostrac::String>& name);
    void ResetTrigger(const ostrac::Ref<ostrac::String>& name);
    // Null without a controller.
    ostrac::Ref<RuntimeAnimatorController> runtimeAnimatorController() const;
};
}  // namespace MoxelEngine
