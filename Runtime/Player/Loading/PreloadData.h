// PreloadData: the first object of a scene's shared-assets file, listing
// the assets the scene needs loaded first and the asset bundles they come
// from.
#pragma once

#include <vector>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Support/CoreString.h"

class PreloadData : public NamedObject
{
    DECLARE_OBJECT_CLASS(PreloadData, NamedObject, 150, false)
public:
    using AssetList = std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemSerializationId>>;
    using DependencyList = std::vector<CoreString, stl_allocator<CoreString, kMemSerializationId>>;

    PreloadData(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    AssetList m_Assets;
    DependencyList m_Dependencies;
};
