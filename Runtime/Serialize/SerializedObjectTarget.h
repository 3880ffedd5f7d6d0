// SerializedObjectTarget: what SerializedFile::ReadObject needs of the
// object it fills. The object model's objects provide it; so does
// SerializedObjectAdapter for any class with its own Transfer template.
#pragma once

#include <cstdint>

template <bool kSwap>
class StreamedBinaryRead;
class ConvertingReadTransfer;
class TypeTree;

class SerializedObjectTarget
{
public:
    virtual ~SerializedObjectTarget() = default;

    virtual int GetClassID() const = 0;
    // The name of the object's class in the class registry.
    virtual const char* GetClassName() const = 0;
    // Back to the class's default values, before a converting read.
    virtual void Reset() = 0;
    // Only the converting read marks the object before its reset; the other
    // reads pass the mark with their one call per object.
    virtual void SetIsPersistent(bool persistent) = 0;
    virtual void SetHideFlags(uint32_t flags) = 0;
    // The tree of the object's current layout.
    virtual void GenerateTypeTree(TypeTree& tree, uint32_t flags) = 0;

    // Each plain read first marks the object persistent or not (its transfer
    // may ask), then reads it: one call per object, where a file reads many.
    virtual void TransferRead(StreamedBinaryRead<false>& transfer, bool persistent) = 0;
    virtual void TransferSwappedRead(StreamedBinaryRead<true>& transfer, bool persistent) = 0;
    virtual void TransferConvertingRead(ConvertingReadTransfer& transfer) = 0;
};
