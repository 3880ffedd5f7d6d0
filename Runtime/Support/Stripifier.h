// The triangle stripifier: turns an indexed triangle list into strips that
// keep every triangle's winding and joins them into one strip with
// degenerate triangles; and the inverse expansion of a strip into a list.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Support/GrowableIntArray.h"

// Per triangle its vertices and, per edge (0 = PQ, 1 = PR, 2 = QR), the
// neighbour across it: -1, or the neighbour's index in bits 0-29 and the
// neighbour's own edge number in bits 30-31.
struct TriangleAdjacency
{
    struct Triangle
    {
        uint32_t vertices[3];
        int32_t links[3];
    };

    static constexpr int32_t kNoNeighbour = -1;
    static constexpr uint32_t kTriangleMask = 0x3FFFFFFF;
    static constexpr int kEdgeShift = 30;

    std::vector<Triangle> triangles;

    // False when an edge is shared by three or more triangles.
    bool Build(uint32_t triangleCount, const uint32_t* indices32, const uint16_t* indices16);
};

class Stripifier
{
public:
    struct CreationRecord
    {
        uint32_t triangleCount = 0;
        const uint32_t* indices32 = nullptr;
        // Used instead of the 32-bit indices when given.
        const uint16_t* indices16 = nullptr;
    };

    // The arrays belong to the stripifier until it is reset or destroyed.
    struct Result
    {
        uint32_t stripCount = 0;
        const uint32_t* stripLengths = nullptr;
        const uint32_t* indices = nullptr;
    };

    // False when the mesh cannot be stripified; frees any earlier state first.
    bool Init(const CreationRecord& creation);
    // False without a successful Init; otherwise exactly one (joined) strip.
    bool Compute(Result& result);
    void Reset();

    // Joins strips into one, linking each to the one before with degenerate
    // triangles so that every strip starts at an even length.
    static void ConnectAllStrips(const uint32_t* lengths, uint32_t stripCount, const uint32_t* indices,
                                 GrowableIntArray& joined, uint32_t& joinedLength);

private:
    struct Candidate;

    uint32_t TrackStrip(uint32_t triangle, uint32_t a, uint32_t b, int parity, uint32_t* vertices,
                        uint32_t* triangles, std::vector<uint8_t>& done) const;
    uint32_t ComputeBestStrip(uint32_t startTriangle);

    TriangleAdjacency m_Adjacency;
    bool m_Initialized = false;
    std::vector<uint8_t> m_Done;
    uint32_t m_StripCount = 0;
    GrowableIntArray m_StripLengths;
    GrowableIntArray m_StripIndices;
    uint32_t m_JoinedLength = 0;
    GrowableIntArray m_JoinedIndices;
};

// Clears the output; false for 0 indices or a mesh that cannot be
// stripified, otherwise the output is the joined strip.
bool StripifyTriangleList(const uint32_t* indices, uint32_t indexCount, std::vector<uint32_t>& output);

// Appends the strip's non-degenerate triangles after the output's content.
void DestripifyTriangleStrip(const uint16_t* strip, int count, std::vector<uint16_t>& output);
void DestripifyTriangleStrip(const uint16_t* strip, int count, std::vector<uint32_t>& output);
