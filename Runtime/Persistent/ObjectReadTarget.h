// ObjectReadTarget: lets a serialized file read into an engine object
// through the object's virtual transfers.
#pragma once

#include "Runtime/Serialize/SerializedObjectTarget.h"

// Adapts one live object to the interface through which a serialized file reads, with no state
// beyond a reference to that object.
class Object;

class ObjectReadTarget : public SerializedObjectTarget
{
public:
    explicit ObjectReadTarget(Object& object) : m_Object(object) {}

    int GetClassID() const override;
    const char* GetClassName() const override;
    void Reset() override;
    void SetIsPersistent(bool persistent) override;
    void SetHideFlags(uint32_t flags) override;
    void GenerateTypeTree(TypeTree& tree, uint32_t flags) override;
    void TransferRead(StreamedBinaryRead<false>& transfer, bool persistent) override;
    void TransferSwappedRead(StreamedBinaryRead<true>& transfer, bool persistent) override;
    void TransferConvertingRead(ConvertingReadTransfer& transfer) override;

private:
    // Not owned: the object must outlive this target. Being a reference, it can be neither null
    // nor changed to another object later.
    Object& m_Object;
};
