// The stored form of a clip's curve bindings: each binding 24 bytes (path,
// attribute, the script as a reference, a two-byte class ID and two single
// bytes), then the objects the reference curves select from.
#pragma once

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Serialize/SerializeTraits.h"

template <> struct SerializeTraits<GenericBinding>
{
    static constexpr bool kIsBasicType = false;
    static constexpr size_t kMinimumStoredSize = 24;
    static const char* GetTypeString() { return "GenericBinding"; }

    template <class TransferFunction> static void Transfer(GenericBinding& data, TransferFunction& transfer)
    {
        transfer.Transfer(data.path, "path");
        transfer.Transfer(data.attribute, "attribute");
        PPtr<Object> script(data.script);
        transfer.Transfer(script, "script");
        data.script = script.GetInstanceID();
        transfer.Transfer(data.classID, "classID");
        transfer.Transfer(data.customType, "customType");
        uint8_t isPPtrCurve = data.isPPtrCurve ? 1 : 0;
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
        data.isPPtrCurve = isPPtrCurve != 0;
    }
};

template <class TransferFunction> void AnimationClipBindingConstant::Transfer(TransferFunction& transfer)
{
    TRANSFER(genericBindings);
    TRANSFER(pptrCurveMapping);
}
