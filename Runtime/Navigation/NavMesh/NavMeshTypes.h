// The words every navigation runtime operation shares: polygon references,
// result statuses and the allocation hooks all of its memory goes through.
#pragma once

#include <cstddef>
#include <cstdint>

namespace MoxelNav
{
// Bits 0-15 polygon index (or off-mesh slot), 16-19 kind, 20-47 tile slot,
// 48-63 salt. 0 names nothing.
using NavPolyRef = uint64_t;
// Top bits: failure, success, in progress; low bits: details.
using NavStatus = uint32_t;

constexpr NavStatus NavStatusFailure = 0x80000000u;
constexpr NavStatus NavStatusSuccess = 0x40000000u;
constexpr NavStatus NavStatusInProgress = 0x20000000u;
constexpr NavStatus NavStatusDetailMask = 0x0FFFFFFFu;
constexpr NavStatus NavStatusWrongMagic = 0x1u;
constexpr NavStatus NavStatusWrongVersion = 0x2u;
constexpr NavStatus NavStatusOutOfMemory = 0x4u;
constexpr NavStatus NavStatusInvalidParam = 0x8u;
constexpr NavStatus NavStatusBufferTooSmall = 0x10u;
constexpr NavStatus NavStatusOutOfNodes = 0x20u;
constexpr NavStatus NavStatusPartialResult = 0x40u;

inline bool NavStatusFailed(NavStatus status) { return (status & NavStatusFailure) != 0; }
inline bool NavStatusSucceeded(NavStatus status) { return (status & NavStatusSuccess) != 0; }
inline bool NavStatusInProgressNow(NavStatus status) { return (status & NavStatusInProgress) != 0; }
inline bool NavStatusHasDetail(NavStatus status, NavStatus detail) { return (status & detail) != 0; }

constexpr NavPolyRef kNavOffMeshKind = 0x10000u;
constexpr uint32_t kNavSaltMask = 0xFFFFu;

inline bool IsOffMeshRef(NavPolyRef ref) { return (ref & 0xF0000u) == kNavOffMeshKind; }
inline uint32_t RefPolyIndex(NavPolyRef ref) { return static_cast<uint32_t>(ref & 0xFFFFu); }
inline uint32_t RefTileSlot(NavPolyRef ref) { return static_cast<uint32_t>((ref >> 20) & 0xFFFFFFFu); }
inline uint32_t RefSalt(NavPolyRef ref) { return static_cast<uint32_t>(ref >> 48); }
inline NavPolyRef MakeTileRef(uint32_t slot, uint32_t salt)
{
    return (static_cast<NavPolyRef>(slot) << 20) | (static_cast<NavPolyRef>(salt & kNavSaltMask) << 48);
}
inline NavPolyRef MakeOffMeshRef(uint32_t slot, uint32_t salt)
{
    return static_cast<NavPolyRef>(slot & 0xFFFFu) | kNavOffMeshKind |
           (static_cast<NavPolyRef>(salt & kNavSaltMask) << 48);
}
// The next salt of a slot: 16 bits, never 0, so a reused slot's old
// references stay recognisably stale.
inline uint32_t NextSalt(uint32_t salt)
{
    const uint32_t next = (salt + 1) & kNavSaltMask;
    return next == 0 ? 1 : next;
}

struct NavAllocHooks
{
    void* (*alloc)(size_t size);
    void (*free)(void* pointer);
    void* (*tempAlloc)(size_t size);
    void (*tempFree)(void* pointer);
    void* (*realloc)(void* pointer, size_t size);
};

// The hooks in use; all null until someone installs them, and then every
// allocation of the runtime fails.
void SetNavAllocHooks(const NavAllocHooks& hooks);
const NavAllocHooks& GetNavAllocHooks();

void* NavAlloc(size_t size);
void NavFree(void* pointer);
void* NavTempAlloc(size_t size);
void NavTempFree(void* pointer);
void* NavRealloc(void* pointer, size_t size);
}  // namespace MoxelNav
