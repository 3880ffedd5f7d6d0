// The start of a toolkit spring, shared by the position and panel springs:
// the object's spring (added when missing) turned towards a target. A
// target or strength that is not finite is refused with an error naming
// the object, and the spring is left disabled; a running spring keeps its
// arrival threshold and only turns towards the new target.
#pragma once

#include <cmath>
#include <string>

#include "Managed/Toolkit/Core/ToolkitScript.h"
#include "Managed/Toolkit/Tools/WispTools.h"

namespace toolkit
{
template <class Spring>
Ref<Spring> BeginSpring(GameObject* go, const Vector3& pos, float strength, const char* badTargetError)
{
    Ref<Spring> sp = go->GetComponent<Spring>();
    if (!Alive(sp))
        sp = go->AddComponent<Spring>();
    if (!std::isfinite(pos.x) || !std::isfinite(pos.y) || !std::isfinite(pos.z) || !std::isfinite(strength))
    {
        const std::string message = badTargetError + ostrac::Utf8(WispTools::GetHierarchy(go));
        Debug::LogError(String::Create(message.c_str()).Get(), go);
        sp->set_enabled(false);
        return sp;
    }
    sp->target = pos;
    sp->strength = strength;
    sp->onFinished = nullptr;
    if (!sp->enabled())
    {
        sp->mThreshold = 0.0f;
        sp->set_enabled(true);
    }
    return sp;
}
}  // namespace toolkit
