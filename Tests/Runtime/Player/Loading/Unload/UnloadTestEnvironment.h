// The unload tests' test class: an asset that creates an object whenever
// its references are visited, as a load during the run would.
#pragma once

#include <vector>

#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Serialize/PPtrRemapTransfer.h"

class LoadingProbe : public NamedObject
{
    DECLARE_OBJECT_CLASS(LoadingProbe, NamedObject, 299, false)
public:
    // Material: any class the run does not create itself.
    static constexpr int kCreatedClassID = 21;

    LoadingProbe(MemLabelIdentifier label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    static inline std::vector<int32_t> s_Created;
};
