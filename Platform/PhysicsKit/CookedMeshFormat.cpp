// The layer's cooked mesh bytes. Little-endian words: magic, version,
// flags, vertex, triangle and remap counts, then the vertices (three
// floats each), the triangles (three vertex indices each), the remap
// table (a source triangle per cooked triangle) and an FNV-1a checksum of
// everything before it. The reader takes only what this writer makes.
#include <cmath>
#include <cstring>

#include "Platform/PhysicsKit/KitInternals.h"

namespace physx::kit
{
namespace
{
// Turns a hull or a triangle mesh into one block of bytes and back. Both public writers go through
// Write and differ only in the flags and remap they hand it. Both readers go through Read, which
// fills a CookedMesh once header, counts, length and checksum agree, then checks the values; the
// mesh object takes over its vectors. No state is kept between calls, and a refused block reports
// an error and gives null.
constexpr PxU32 kCookedMagic = 0x4D4B584Du;  // "MXKM"
constexpr PxU32 kCookedVersion = 1;
constexpr PxU32 kFlagConvex = 1u << 0;
constexpr PxU32 kFlagFlipped = 1u << 1;
// Read refuses a block with a bit outside this mask, so a new flag has to be added here too.
constexpr PxU32 kKnownFlags = kFlagConvex | kFlagFlipped;
constexpr size_t kHeaderWords = 6;
constexpr size_t kHeaderBytes = kHeaderWords * sizeof(PxU32);
constexpr size_t kChecksumBytes = sizeof(PxU32);
// A tetrahedron is the smallest closed solid: 4 vertices and 4 triangles.
constexpr PxU32 kLeastHullVertices = 4;
constexpr PxU32 kMostHullVertices = 256;
constexpr PxU32 kLeastHullTriangles = 4;

// The xor comes before the multiplication, which wraps modulo 2^32; swapping them would reject
// every block already written.
PxU32 Fnv1a(const uint8_t* bytes, size_t count)
{
    PxU32 hash = 2166136261u;
    for (size_t i = 0; i < count; ++i)
        hash = (hash ^ bytes[i]) * 16777619u;
    return hash;
}

// Copied to and from the block as raw memory, so the order and width of the fields are part of the
// format.
struct Header
{
    PxU32 magic;
    PxU32 version;
    PxU32 flags;
    PxU32 vertexCount;
    PxU32 triangleCount;
    PxU32 remapCount;
};
static_assert(sizeof(Header) == kHeaderBytes);

// Sums in 64 bits so that huge counts in a damaged header cannot wrap to a small size. A
// tetrahedron without remap takes 4 * 12 + 4 * 12 + 0 = 96 bytes.
uint64_t PayloadBytes(const Header& header)
{
    return uint64_t(header.vertexCount) * sizeof(PxVec3) + uint64_t(header.triangleCount) * 3 * sizeof(PxU32) +
           uint64_t(header.remapCount) * sizeof(PxU32);
}

// The triangles must come in whole triples: the buffer is sized from size() / 3, while the copy
// takes every index.
bool Write(const std::vector<PxVec3>& vertices, const std::vector<PxU32>& triangles, const std::vector<PxU32>& remap,
           PxU32 flags, PxOutputStream& stream)
{
    static_assert(sizeof(PxVec3) == 3 * sizeof(float));
    const Header header{kCookedMagic,
                        kCookedVersion,
                        flags,
                        static_cast<PxU32>(vertices.size()),
                        static_cast<PxU32>(triangles.size() / 3),
                        static_cast<PxU32>(remap.size())};
    // The exact final size, 24 + 96 + 4 = 124 bytes for the tetrahedron; append has no bounds
    // check and relies on it.
    std::vector<uint8_t> bytes(kHeaderBytes + PayloadBytes(header) + kChecksumBytes);
    uint8_t* cursor = bytes.data();
    const auto append = [&cursor](const void* source, size_t count) {
        // An empty vector's data() may be null, which memcpy does not allow even for zero bytes.
        if (count != 0)
            std::memcpy(cursor, source, count);
        cursor += count;
    };
    append(&header, kHeaderBytes);
    append(vertices.data(), vertices.size() * sizeof(PxVec3));
    append(triangles.data(), triangles.size() * sizeof(PxU32));
    append(remap.data(), remap.size() * sizeof(PxU32));
    // Taken before the checksum is appended, so it covers the header and payload but not itself.
    const PxU32 checksum = Fnv1a(bytes.data(), static_cast<size_t>(cursor - bytes.data()));
    append(&checksum, kChecksumBytes);
    if (stream.write(bytes.data(), static_cast<PxU32>(bytes.size())) == bytes.size())
        return true;
    ReportError(PxErrorCode::eINTERNAL_ERROR, __FILE__, __LINE__, "Cooking: the output stream took fewer bytes");
    return false;
}

bool Refuse(const char* why)
{
    ReportError(PxErrorCode::eINTERNAL_ERROR, __FILE__, __LINE__, why);
    return false;
}

// The checked contents of a cooked block of the kind.
struct CookedMesh
{
    std::vector<PxVec3> vertices;
    std::vector<PxU32> triangles;
    std::vector<PxU32> remap;
};

// A hull has no remap; a triangle mesh has none or exactly one entry per triangle.
bool CountsFit(const Header& header, bool convex)
{
    if (convex)
        return header.vertexCount >= kLeastHullVertices && header.vertexCount <= kMostHullVertices &&
               header.triangleCount >= kLeastHullTriangles && header.remapCount == 0;
    return header.vertexCount >= 3 && header.triangleCount >= 1 &&
           (header.remapCount == 0 || header.remapCount == header.triangleCount);
}

// The mesh stays untouched until the checksum matches. A refusal after that leaves it filled, and
// both callers then drop it.
bool Read(PxInputData& stream, bool convex, CookedMesh& mesh)
{
    const PxU32 length = stream.getLength();
    const PxU32 position = stream.tell();
    // Counted from the current position, so a block may follow other data; a position past the end
    // gives 0 instead of a wrapped difference.
    const size_t available = position <= length ? length - position : 0;
    Header header{};
    if (available < kHeaderBytes + kChecksumBytes || stream.read(&header, kHeaderBytes) != kHeaderBytes)
        return Refuse("Cooked mesh: the data is shorter than a header");
    if (header.magic != kCookedMagic)
        return Refuse("Cooked mesh: not cooked by this kit (wrong magic)");
    if (header.version != kCookedVersion)
        return Refuse("Cooked mesh: unsupported version");
    if ((header.flags & ~kKnownFlags) != 0 || ((header.flags & kFlagConvex) != 0) != convex)
        return Refuse(convex ? "Cooked mesh: the data is not a convex mesh"
                             : "Cooked mesh: the data is not a triangle mesh");
    if (!CountsFit(header, convex))
        return Refuse("Cooked mesh: counts out of range");
    const uint64_t payload = PayloadBytes(header);
    // An exact match, so trailing bytes are refused as well. It also bounds the allocation below
    // by the length the stream reports, which keeps the cast of rest within 32 bits.
    if (kHeaderBytes + payload + kChecksumBytes != available)
        return Refuse("Cooked mesh: the counts do not match the data's length");

    std::vector<uint8_t> bytes(kHeaderBytes + static_cast<size_t>(payload) + kChecksumBytes);
    // The header has already been consumed from the stream, but the checksum covers it, so it goes
    // back in front.
    std::memcpy(bytes.data(), &header, kHeaderBytes);
    const PxU32 rest = static_cast<PxU32>(bytes.size() - kHeaderBytes);
    if (stream.read(bytes.data() + kHeaderBytes, rest) != rest)
        return Refuse("Cooked mesh: the stream ended early");
    PxU32 checksum = 0;
    std::memcpy(&checksum, bytes.data() + bytes.size() - kChecksumBytes, kChecksumBytes);
    if (checksum != Fnv1a(bytes.data(), bytes.size() - kChecksumBytes))
        return Refuse("Cooked mesh: checksum mismatch");

    const uint8_t* cursor = bytes.data() + kHeaderBytes;
    mesh.vertices.resize(header.vertexCount);
    mesh.triangles.resize(size_t(header.triangleCount) * 3);
    mesh.remap.resize(header.remapCount);
    const auto take = [&cursor](void* dest, size_t count) {
        if (count != 0)
            std::memcpy(dest, cursor, count);
        cursor += count;
    };
    take(mesh.vertices.data(), mesh.vertices.size() * sizeof(PxVec3));
    take(mesh.triangles.data(), mesh.triangles.size() * sizeof(PxU32));
    take(mesh.remap.data(), mesh.remap.size() * sizeof(PxU32));
    // A matching checksum only shows that the bytes are the ones hashed, not that their values are
    // usable.
    for (const PxVec3& vertex : mesh.vertices)
        if (!vertex.isFinite())
            return Refuse("Cooked mesh: a vertex is not finite");
    for (const PxU32 index : mesh.triangles)
        if (index >= header.vertexCount)
            return Refuse("Cooked mesh: a triangle index is past the vertices");
    return true;
}
}  // namespace

bool WriteCookedConvex(const std::vector<PxVec3>& vertices, const std::vector<PxU32>& triangles, PxOutputStream& stream)
{
    // The empty remap gives the count of 0 that CountsFit demands of a hull.
    return Write(vertices, triangles, {}, kFlagConvex, stream);
}

bool WriteCookedTriangles(const std::vector<PxVec3>& vertices, const std::vector<PxU32>& triangles,
                          const std::vector<PxU32>& remap, bool flipped, PxOutputStream& stream)
{
    return Write(vertices, triangles, remap, flipped ? kFlagFlipped : 0, stream);
}

PxConvexMesh* ReadCookedConvex(PxInputData& stream)
{
    CookedMesh mesh;
    if (!Read(stream, true, mesh))
        return nullptr;
    // Null here means the allocator gave no memory, since the data has already passed.
    return New<ConvexMeshImpl>(std::move(mesh.vertices), std::move(mesh.triangles));
}

PxTriangleMesh* ReadCookedTriangles(PxInputData& stream)
{
    CookedMesh mesh;
    if (!Read(stream, false, mesh))
        return nullptr;
    return New<TriangleMeshImpl>(std::move(mesh.vertices), std::move(mesh.triangles), std::move(mesh.remap));
}
}  // namespace physx::kit
