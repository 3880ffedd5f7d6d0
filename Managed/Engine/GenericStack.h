// MoxelEngineInternal.GenericStack: a last-in, first-out stack of objects,
// used by the GUI for its scroll views and layout groups.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/ScriptRuntime/Ref.h"

namespace MoxelEngineInternal
{
class GenericStack : public ostrac::Object
{
public:
    static ostrac::Ref<GenericStack> Create();

    int32_t get_Count() const { return static_cast<int32_t>(m_Items.size()); }
    void Push(ostrac::Ref<ostrac::Object> item) { m_Items.push_back(std::move(item)); }
    // An empty stack raises System.InvalidOperationException.
    ostrac::Ref<ostrac::Object> Pop();
    ostrac::Ref<ostrac::Object> Peek() const;
    void Clear() { m_Items.clear(); }

private:
    std::vector<ostrac::Ref<ostrac::Object>> m_Items;
};
}  // namespace MoxelEngineInternal
