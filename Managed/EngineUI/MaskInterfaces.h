// The mask interfaces: a mask tells whether it clips now, and a maskable
// graphic under it is told when an enclosing mask changes its state.
#pragma once

namespace MoxelEngine::UI
{
struct IMask
{
    virtual ~IMask() = default;
    virtual bool MaskEnabled() = 0;
};

struct IMaskable
{
    virtual ~IMaskable() = default;
    virtual void ParentMaskStateChanged() = 0;
};
}  // namespace MoxelEngine::UI
