// The finaliser step of the owners of native structures: the release call
// runs once, and m_Ptr is cleared whether or not it raised (the exception
// then goes on).
#pragma once

namespace MoxelEngine
{
template <class Owner, class Release>
void ReleaseNativeStructure(Owner& owner, Release&& release)
{
    try
    {
        release(&owner);
    }
    catch (...)
    {
        owner.m_Ptr = nullptr;
        throw;
    }
    owner.m_Ptr = nullptr;
}
}  // namespace MoxelEngine
