// LayoutGroup: the base of the UI's layout components (horizontal, vertical,
// grid). Changing one of its properties marks it for a layout rebuild.
#pragma once

#include <cstdint>

#include "Managed/Engine/MonoBehaviour.h"
#include "Managed/EngineUI/SetPropertyUtility.h"

namespace MoxelEngine::UI
{
class LayoutGroup : public MonoBehaviour
{
public:
    // How many times the group was marked for a rebuild while active.
    int32_t GetRebuildRequests() const { return m_RebuildRequests; }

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

    // Marks the group for a layout rebuild; nothing while it is not active.
    void SetDirty();

private:
    int32_t m_RebuildRequests = 0;
};
} // namespace MoxelEngine::UI
