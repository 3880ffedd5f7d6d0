// MoxelEngine.ResourceRequest: an asynchronous load of a resource. The
// engine makes it and sets the path and type; the asset is loaded when it
// is first asked for.
#pragma once

#include "Managed/Engine/Object.h"
#include "Managed/Engine/YieldInstructions.h"

namespace MoxelEngine
{
class ResourceRequest : public AsyncOperation
{
public:
    // Resources.Load of the path and type, on every call.
    ostrac::Ref<MoxelEngine::Object> asset() const;

    ostrac::Ref<ostrac::String> m_Path;
    ostrac::Ref<ostrac::Object> m_Type;
};
}  // namespace MoxelEngine
