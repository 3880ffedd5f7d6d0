// The handles lights keep in the halo and flare managers, by the light's
// instance ID: a light has no field for them, so its manager holds them.
#pragma once

#include <cstdint>
#include <map>

class LightEffectHandles
{
public:
    // The light's handle, made by `add` the first time.
    template <class Add>
    int Acquire(int32_t light, Add&& add)
    {
        const auto [entry, inserted] = m_Handles.try_emplace(light, 0);
        if (inserted)
            entry->second = add();
        return entry->second;
    }

    // Hands the light's handle to `remove` and forgets it; nothing without one.
    template <class Remove>
    void Release(int32_t light, Remove&& remove)
    {
        const auto entry = m_Handles.find(light);
        if (entry == m_Handles.end())
            return;
        remove(entry->second);
        m_Handles.erase(entry);
    }

private:
    std::map<int32_t, int> m_Handles;
};
