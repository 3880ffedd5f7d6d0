// NetworkStateLayout: where the values of a view's state lie in the object
// that holds them, and of what kind, in the order they are serialized. Built
// once per kind of view, it lets the packer take a whole state in one call
// and one loop; the stream and state records come out exactly as the same
// values serialized one at a time in the layout's order.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class NetworkStateLayout
{
public:
    enum class Kind : uint8_t
    {
        ViewID,
        Int32,
        Byte,
        Bool,
        Float,
    };

    // count values of one kind side by side in the object (a vector's or a
    // quaternion's floats), the first at offset bytes from its start.
    struct Step
    {
        uint32_t offset;
        Kind kind;
        uint8_t count;
        // Floats only: the change that still counts as unchanged.
        float maxDelta;
    };

    // Each adds the value at offset bytes into the object: a NetworkViewID,
    // an int32_t, an unsigned char, a bool, a float, a Vector3f (x, y, z as
    // three floats) or a Quaternionf (x, y, z, w as four floats).
    NetworkStateLayout& AddViewID(size_t offset);
    NetworkStateLayout& AddInt32(size_t offset);
    NetworkStateLayout& AddByte(size_t offset);
    NetworkStateLayout& AddBool(size_t offset);
    NetworkStateLayout& AddFloat(size_t offset, float maxDelta);
    NetworkStateLayout& AddVector3(size_t offset, float maxDelta);
    NetworkStateLayout& AddQuaternion(size_t offset, float maxDelta);

    const std::vector<Step>& GetSteps() const { return m_Steps; }
    // The bytes the values take in a state record.
    size_t GetStateSize() const { return m_StateSize; }
    // The bytes of an object that hold every value: the end of the furthest one.
    size_t GetObjectExtent() const { return m_ObjectExtent; }

private:
    NetworkStateLayout& Add(size_t offset, Kind kind, uint8_t count, float maxDelta);

    std::vector<Step> m_Steps;
    size_t m_StateSize = 0;
    size_t m_ObjectExtent = 0;
};
