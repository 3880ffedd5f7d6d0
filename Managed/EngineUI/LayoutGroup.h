// LayoutGroup: the base of the UI's layout components (horizontal, vertical,
// grid). Changing one of its properties marks its rectangle's layout tree
// for a rebuild.
#pragma once

#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/EngineUI/SetPropertyUtility.h"

namespace MoxelEngine::UI
{
class LayoutGroup : public MonoBehaviour
{
protected:
    // Stores a value that differs from the current one and marks the group.
    template <class X> void SetProperty(ostrac::Ref<X>& currentValue, const ostrac::Ref<X>& newValue)
    {
        if (SetPropertyUtility::SetClass(currentValue, newValue))
            SetDirty();
    }
    template <class T> void SetProperty(T& currentValue, const T& newValue)
    {
        if (SetPropertyUtility::SetStruct(currentValue, newValue))
            SetDirty();
    }

    // Marks the group's layout tree for a rebuild; nothing while it is not active.
    void SetDirty();
};
} // namespace MoxelEngine::UI
