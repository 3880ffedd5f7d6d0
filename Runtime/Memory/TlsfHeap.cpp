// The two-level segregated-fit heap. A block header is four words: previous
// physical block (valid only while that block is free; it overlaps its last
// payload word), size with flags (bit 0 free, bit 1 previous free), and the
// free-list links (valid only while free). A used block costs only its size
// word. The control structure at the start of the region holds the null
// block that ends every list, the bitmaps and the list heads.
#include "Runtime/Memory/TlsfHeap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "Runtime/Memory/MemoryAlignment.h"

namespace
{
// Region, payload and block sizes are all kept to multiples of this, so a request for an alignment
// of 8 or less needs no extra work.
constexpr size_t kAlignSize = 8;
constexpr int kSecondLevelLog2 = 5;
constexpr int kSecondLevelCount = 1 << kSecondLevelLog2;
// Block sizes stay below 2^32, so their highest bit is at most 31 and MapInsert answers at most 31
// - 7 = 24.
constexpr int kFirstLevelCount = 25;
// Sizes below this share first level 0 in linear steps of 8, and 256 / 8 fills exactly its 32
// lists. Above it, each first level spans one power of two, cut into 32 equal parts.
constexpr size_t kSmallBlockSize = 256;
constexpr size_t kBlockHeaderBytes = 32;
constexpr size_t kUsedBlockOverhead = 8;
constexpr size_t kPayloadOffset = 16;
// A free block must hold two list links plus, in its last word, the back link read by the block
// after it: three words of 8 bytes.
constexpr size_t kMinimumBlockSize = 24;
constexpr uint64_t kLargestRequest = uint64_t(1) << 32;

// Sizes are multiples of 8, so the low bits of the size word can carry flags. Code that wants the
// size must go through SizeOf.
constexpr size_t kFreeBit = 1;
constexpr size_t kPreviousFreeBit = 2;
constexpr size_t kFlagBits = kFreeBit | kPreviousFreeBit;

struct BlockHeader
{
    BlockHeader* previousPhysical;
    size_t size;
    BlockHeader* nextFree;
    BlockHeader* previousFree;
};
static_assert(sizeof(BlockHeader) == kBlockHeaderBytes);

struct Control
{
    BlockHeader nullBlock;
    uint32_t firstLevelBitmap;
    uint32_t secondLevelBitmaps[kFirstLevelCount];
    BlockHeader* lists[kFirstLevelCount][kSecondLevelCount];
};
static_assert(sizeof(Control) == 6536, "the control structure is 6,536 bytes");

// The first block's header starts one word before the end of the control,
// so that its (never used) previous-physical word is the control's last.
constexpr size_t kFirstBlockOffset = sizeof(Control) - kUsedBlockOverhead;
// Control, the first block's size word and the sentinel's size word.
constexpr size_t kPoolOverhead = sizeof(Control) + 2 * kUsedBlockOverhead;
static_assert(kPoolOverhead + kMinimumBlockSize == kTlsfMinimumRegionBytes);

// The value must not be zero, for which the builtin's result is undefined; the same holds for
// LowestBit.
int HighestBit(uint64_t value) { return 63 - __builtin_clzll(value); }
int LowestBit(uint32_t value) { return __builtin_ctz(value); }

size_t SizeOf(const BlockHeader* block) { return block->size & ~kFlagBits; }
bool IsFree(const BlockHeader* block) { return (block->size & kFreeBit) != 0; }
bool IsPreviousFree(const BlockHeader* block) { return (block->size & kPreviousFreeBit) != 0; }
// Keeps both flags, so a block can be resized without losing what it knows about itself and the
// block before it.
void SetSize(BlockHeader* block, size_t size) { block->size = size | (block->size & kFlagBits); }
void SetFree(BlockHeader* block) { block->size |= kFreeBit; }
void SetUsed(BlockHeader* block) { block->size &= ~kFreeBit; }
void SetPreviousFree(BlockHeader* block) { block->size |= kPreviousFreeBit; }
void SetPreviousUsed(BlockHeader* block) { block->size &= ~kPreviousFreeBit; }

void* PayloadOf(BlockHeader* block) { return reinterpret_cast<char*>(block) + kPayloadOffset; }
BlockHeader* TlsfHeaderOf(const void* payload)
{
    return reinterpret_cast<BlockHeader*>(const_cast<char*>(static_cast<const char*>(payload)) - kPayloadOffset);
}
// Adds 8 rather than 16 to the size because the next header starts one word before this payload
// ends: its previousPhysical word is this block's last payload word.
BlockHeader* NextPhysical(BlockHeader* block)
{
    return reinterpret_cast<BlockHeader*>(reinterpret_cast<char*>(block) + kUsedBlockOverhead + SizeOf(block));
}
// Writes into the block's last payload word, so it may be called only while that word holds no
// caller data: the block is free, being released, or has just grown over a free neighbour.
BlockHeader* LinkNext(BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    next->previousPhysical = block;
    return next;
}
Control* ControlOf(TlsfHeap heap) { return static_cast<Control*>(heap); }
BlockHeader* FirstBlock(TlsfHeap heap)
{
    return reinterpret_cast<BlockHeader*>(static_cast<char*>(heap) + kFirstBlockOffset);
}

// A request's block size: a multiple of 8, at least 24; 0 when invalid.
size_t AdjustRequest(uint64_t size)
{
    if (size == 0 || size >= kLargestRequest)
        return 0;
    // A request of 1 becomes 24, and one of 25 becomes 32.
    const size_t adjusted = std::max<size_t>(AlignUp(size, kAlignSize), kMinimumBlockSize);
    // Rounding up can reach the limit itself: 2^32 - 1 becomes 2^32 and is refused here.
    return adjusted < kLargestRequest ? adjusted : 0;
}

struct ListIndex
{
    int first;
    int second;
};

// Gives the list a block of exactly this size is filed in. For 1000 the highest bit is 9, so first
// is 2 and second is (1000 >> 4) - 32 = 30, the list of sizes 992 to 1007.
ListIndex MapInsert(size_t size)
{
    if (size < kSmallBlockSize)
        return {0, static_cast<int>(size / kAlignSize)};
    const int highest = HighestBit(size);
    return {highest - 7, static_cast<int>(size >> (highest - kSecondLevelLog2)) - kSecondLevelCount};
}

// Rounds up so that every block of the list found is large enough.
ListIndex MapSearch(size_t size)
{
    // A request of 1000 becomes 1015 and maps to second level 31, sizes 1008 to 1023, since list
    // 30 may hold a block of only 992. A free block of exactly 1000 is therefore passed over.
    // Below 32 the shift count would be negative, and the linear lists need no rounding.
    if (size >= 32)
        size += (size_t(1) << (HighestBit(size) - kSecondLevelLog2)) - 1;
    return MapInsert(size);
}

// The index must be that of the list the block is in. The null block stands at both ends of a
// list, so the neighbour links are written without testing for an end.
void RemoveFree(Control* control, BlockHeader* block, ListIndex index)
{
    BlockHeader* previous = block->previousFree;
    BlockHeader* next = block->nextFree;
    next->previousFree = previous;
    previous->nextFree = next;
    if (control->lists[index.first][index.second] != block)
        return;
    control->lists[index.first][index.second] = next;
    if (next != &control->nullBlock)
        return;
    // The list is now empty. Its bit must go, and the first-level bit with the last of them,
    // because LocateFree takes a list's head on the strength of the bits alone.
    control->secondLevelBitmaps[index.first] &= ~(uint32_t(1) << index.second);
    if (control->secondLevelBitmaps[index.first] == 0)
        control->firstLevelBitmap &= ~(uint32_t(1) << index.first);
}

// Finds the list from the block's size, so it must run before that size is changed by a merge or
// split.
void RemoveFree(Control* control, BlockHeader* block) { RemoveFree(control, block, MapInsert(SizeOf(block))); }

// Pushes at the head of the list. The block's size must be final, as it selects the list, and its
// free bit must be set already: this function does not touch the flags.
void InsertFree(Control* control, BlockHeader* block)
{
    const ListIndex index = MapInsert(SizeOf(block));
    BlockHeader* head = control->lists[index.first][index.second];
    block->nextFree = head;
    block->previousFree = &control->nullBlock;
    head->previousFree = block;
    control->lists[index.first][index.second] = block;
    control->firstLevelBitmap |= uint32_t(1) << index.first;
    control->secondLevelBitmaps[index.first] |= uint32_t(1) << index.second;
}

// Takes the found block out of its list but leaves it marked free; PrepareUsed marks it used
// later. Two bitmap lookups replace a search through blocks, which keeps the time constant.
BlockHeader* LocateFree(Control* control, size_t size)
{
    ListIndex index = MapSearch(size);
    // Rounding up in MapSearch can carry a size just under 2^32 past the last first level.
    if (index.first >= kFirstLevelCount)
        return nullptr;
    uint32_t secondMap = control->secondLevelBitmaps[index.first] & (~uint32_t(0) << index.second);
    if (secondMap == 0)
    {
        // Nothing fits in this first level, so take the lowest non-empty one above it. Any block
        // there is large enough, whatever its second level.
        const uint32_t firstMap = control->firstLevelBitmap & (~uint32_t(0) << (index.first + 1));
        if (firstMap == 0)
            return nullptr;
        index.first = LowestBit(firstMap);
        secondMap = control->secondLevelBitmaps[index.first];
    }
    index.second = LowestBit(secondMap);
    BlockHeader* block = control->lists[index.first][index.second];
    RemoveFree(control, block, index);
    return block;
}

// Splits at size; the remainder is marked free and its successor points back
// to it. The caller decides the remainder's previous-free bit and link: the
// link word lies in the block's payload, which may be in use.
BlockHeader* Split(BlockHeader* block, size_t size)
{
    BlockHeader* remainder = reinterpret_cast<BlockHeader*>(static_cast<char*>(PayloadOf(block)) + size -
                                                            kUsedBlockOverhead);
    // Must be computed before the block's own size is changed. One size word is lost to the new
    // header: 128 split at 64 leaves 128 - 64 - 8 = 56. The plain assignment also clears the
    // previous-free bit.
    remainder->size = (SizeOf(block) - size - kUsedBlockOverhead) | kFreeBit;
    SetSize(block, size);
    SetPreviousFree(LinkNext(remainder));
    return remainder;
}

// The 32 bytes are the remainder's size word and the smallest payload, 8 + 24. With less to spare
// the block stays whole, so a caller may get up to 24 bytes more than the adjusted request.
bool CanSplit(const BlockHeader* block, size_t size) { return SizeOf(block) >= size + kBlockHeaderBytes; }

// The swallowed block's size word becomes payload too: 64 and 56 join to 128. The flags of the
// first block survive, and the block after the pair gets a new back link.
BlockHeader* Absorb(BlockHeader* previous, BlockHeader* block)
{
    SetSize(previous, SizeOf(previous) + SizeOf(block) + kUsedBlockOverhead);
    LinkNext(previous);
    return previous;
}

// The next block leaves its list before its size is lost. At the end of the region the sentinel is
// never marked free, so the merge stops there.
BlockHeader* MergeNext(Control* control, BlockHeader* block)
{
    BlockHeader* next = NextPhysical(block);
    if (!IsFree(next))
        return block;
    RemoveFree(control, next);
    return Absorb(block, next);
}

// The follower's previous-free bit must be cleared as well: from here on its back link word
// belongs to the caller's payload.
void MarkUsed(BlockHeader* block)
{
    SetPreviousUsed(NextPhysical(block));
    SetUsed(block);
}

// Gives back the leading gap of an aligned block as a free block.
BlockHeader* TrimFreeLeading(Control* control, BlockHeader* block, size_t gap)
{
    // Taking 8 off makes the remainder's payload start exactly gap bytes further on. A gap of 32
    // leaves a leading block of 24, the smallest there is.
    BlockHeader* remainder = Split(block, gap - kUsedBlockOverhead);
    LinkNext(block);
    SetPreviousFree(remainder);
    InsertFree(control, block);
    return remainder;
}

void* PrepareUsed(Control* control, BlockHeader* block, size_t size)
{
    if (CanSplit(block, size))
    {
        // The remainder needs no merge: free neighbours are joined on release, so the block after
        // a free one is in use.
        BlockHeader* remainder = Split(block, size);
        SetPreviousUsed(remainder);
        InsertFree(control, remainder);
    }
    MarkUsed(block);
    return PayloadOf(block);
}

// Cuts a used block down to size; the tail joins a free neighbour.
void TrimUsed(Control* control, BlockHeader* block, size_t size)
{
    if (!CanSplit(block, size))
        return;
    BlockHeader* remainder = Split(block, size);
    SetPreviousUsed(remainder);
    // Unlike in PrepareUsed, the block being cut was in use, so a free block may follow the tail.
    InsertFree(control, MergeNext(control, remainder));
}

void PrintBlock(void* block, size_t size, bool used, void*)
{
    printf("\t%p %s size: %x (%p)\n", block, used ? "used" : "free", static_cast<unsigned>(size),
           static_cast<void*>(TlsfHeaderOf(block)));
}

struct IntegrityWalk
{
    // The first block has nothing before it, so its previous-free bit must be clear, as
    // tlsf_create leaves it.
    bool previousFree = false;
    int status = 0;
};

void CheckBlock(void* payload, size_t size, bool, void* userData)
{
    IntegrityWalk& walk = *static_cast<IntegrityWalk*>(userData);
    const BlockHeader* block = TlsfHeaderOf(payload);
    // Each block's record of its predecessor is compared with the predecessor's own free bit,
    // remembered from the previous call. The walk must therefore go in address order.
    walk.status -= IsPreviousFree(block) != walk.previousFree;
    walk.status -= size != SizeOf(block);
    walk.previousFree = IsFree(block);
}
}

TlsfHeap tlsf_create(void* memory, size_t bytes)
{
    if (AddressOf(memory) % kAlignSize != 0)
    {
        printf("tlsf_create: Memory must be aligned to %u bytes.\n", static_cast<unsigned>(kAlignSize));
        return nullptr;
    }
    // The comparison keeps the subtraction from wrapping for small regions. A region of 6,576
    // bytes leaves 6,576 - 6,552 = 24, one smallest block.
    const size_t poolSize = bytes > kPoolOverhead ? AlignDown(bytes - kPoolOverhead, kAlignSize) : 0;
    if (poolSize < kMinimumBlockSize || poolSize >= kLargestRequest)
    {
        printf("tlsf_create: Pool size must be at least %d bytes.\n", static_cast<int>(kTlsfMinimumRegionBytes));
        return nullptr;
    }
    Control* control = static_cast<Control*>(memory);
    // The null block links to itself, so list operations that run off an end read and write valid
    // memory.
    control->nullBlock.nextFree = &control->nullBlock;
    control->nullBlock.previousFree = &control->nullBlock;
    control->firstLevelBitmap = 0;
    memset(control->secondLevelBitmaps, 0, sizeof(control->secondLevelBitmaps));
    std::fill(&control->lists[0][0], &control->lists[0][0] + kFirstLevelCount * kSecondLevelCount,
              &control->nullBlock);

    BlockHeader* block = FirstBlock(memory);
    // The size must be set before InsertFree picks a list by it and LinkNext finds the end of the
    // block by it.
    block->size = poolSize | kFreeBit;
    InsertFree(control, block);
    BlockHeader* sentinel = LinkNext(block);
    // Size 0 ends the heap walk, and the clear free bit keeps the last block from merging past the
    // region.
    sentinel->size = kPreviousFreeBit;
    return memory;
}

void tlsf_destroy(TlsfHeap) {}

void* tlsf_memalign(TlsfHeap heap, size_t alignment, size_t size)
{
    Control* control = ControlOf(heap);
    const size_t adjusted = AdjustRequest(size);
    if (adjusted == 0 || !IsPowerOfTwo(alignment))
        return nullptr;
    size_t searchSize = adjusted;
    if (alignment > kAlignSize)
    {
        // Room for a leading gap that is a whole free block.
        const size_t padded = AdjustRequest(uint64_t(adjusted) + alignment + kBlockHeaderBytes);
        // For size 100 at alignment 64: 104 + 64 + 32 = 200, rounded up to 256. That leaves room
        // for the widest gap chosen below and the adjusted size after it.
        searchSize = padded == 0 ? 0 : AlignUp(padded, alignment);
        if (searchSize == 0 || searchSize >= kLargestRequest)
            return nullptr;
    }
    BlockHeader* block = LocateFree(control, searchSize);
    if (block == nullptr)
        return nullptr;
    if (alignment > kAlignSize)
    {
        const uintptr_t payload = AddressOf(PayloadOf(block));
        uintptr_t aligned = AlignUp(payload, alignment);
        size_t gap = aligned - payload;
        if (gap > 0 && gap < kBlockHeaderBytes)
        {
            // A gap under 32 bytes cannot become a block, so move on to a later aligned address.
            // With alignment 64, a gap of 16 becomes 80.
            aligned = AlignUp(aligned + std::max(kBlockHeaderBytes - gap, alignment), alignment);
            gap = aligned - payload;
        }
        if (gap > 0 && CanSplit(block, gap))
            block = TrimFreeLeading(control, block, gap);
    }
    return PrepareUsed(control, block, adjusted);
}

void tlsf_free(TlsfHeap heap, void* pointer)
{
    if (pointer == nullptr)
        return;
    Control* control = ControlOf(heap);
    BlockHeader* block = TlsfHeaderOf(pointer);
    // The block's size still gives its true end here. Marking the follower first means a later
    // merge with the previous block need not touch that flag again.
    SetPreviousFree(LinkNext(block));
    SetFree(block);
    if (IsPreviousFree(block))
    {
        // The back link is read only under the flag; otherwise this word is payload of the block
        // before.
        BlockHeader* previous = block->previousPhysical;
        RemoveFree(control, previous);
        block = Absorb(previous, block);
    }
    // Inserted once, after both merges, so the list matches the final size and no two free blocks
    // lie side by side.
    InsertFree(control, MergeNext(control, block));
}

void* tlsf_realloc(TlsfHeap heap, void* pointer, size_t alignment, size_t size)
{
    if (pointer != nullptr && size == 0)
    {
        tlsf_free(heap, pointer);
        return nullptr;
    }
    if (pointer == nullptr)
        return tlsf_memalign(heap, alignment, size);
    const size_t adjusted = AdjustRequest(size);
    if (adjusted == 0 || !IsPowerOfTwo(alignment))
        return nullptr;
    Control* control = ControlOf(heap);
    BlockHeader* block = TlsfHeaderOf(pointer);
    BlockHeader* next = NextPhysical(block);
    const size_t current = SizeOf(block);
    // Merging also gains the neighbour's size word: 64 with a free 56 behind it can serve 128.
    const bool growsIntoNext = IsFree(next) && current + SizeOf(next) + kUsedBlockOverhead >= adjusted;
    if (AddressOf(pointer) % alignment == 0 && (adjusted <= current || growsIntoNext))
    {
        if (adjusted > current)
        {
            MergeNext(control, block);
            // The block after the absorbed neighbour still has its previous-free bit set, which
            // must be cleared now that the space is in use.
            MarkUsed(block);
        }
        TrimUsed(control, block, adjusted);
        return pointer;
    }
    void* moved = tlsf_memalign(heap, alignment, size);
    if (moved == nullptr)
        return nullptr;
    // The block may also move while shrinking, when its address misses the alignment, hence the
    // smaller of both sizes. The copy must come before the release, which writes list links into
    // the old payload.
    memcpy(moved, pointer, std::min(current, size));
    tlsf_free(heap, pointer);
    return moved;
}

size_t tlsf_block_size(const void* pointer) { return pointer == nullptr ? 0 : SizeOf(TlsfHeaderOf(pointer)); }

void tlsf_walk_heap(TlsfHeap heap, TlsfWalker walker, void* userData)
{
    if (walker == nullptr)
        walker = PrintBlock;
    // The next address is worked out after the walker returns, so a walker must not release or
    // resize the block it is given.
    for (BlockHeader* block = FirstBlock(heap); SizeOf(block) != 0; block = NextPhysical(block))
        walker(PayloadOf(block), SizeOf(block), !IsFree(block), userData);
}

int tlsf_check(TlsfHeap heap)
{
    IntegrityWalk walk;
    tlsf_walk_heap(heap, CheckBlock, &walk);
    int status = walk.status;

    Control* control = ControlOf(heap);
    for (int first = 0; first < kFirstLevelCount; ++first)
    {
        for (int second = 0; second < kSecondLevelCount; ++second)
        {
            const bool firstBit = (control->firstLevelBitmap & (uint32_t(1) << first)) != 0;
            const uint32_t secondList = control->secondLevelBitmaps[first];
            const bool secondBit = (secondList & (uint32_t(1) << second)) != 0;
            BlockHeader* block = control->lists[first][second];
            status -= !firstBit && secondBit;
            if (!secondBit)
            {
                // A clear bit must go with an empty list and a set bit with a filled one, since
                // allocation relies on the bits without looking at the head.
                status -= block != &control->nullBlock;
                continue;
            }
            status -= secondList == 0;
            status -= block == &control->nullBlock;
            for (; block != &control->nullBlock; block = block->nextFree)
            {
                const ListIndex index = MapInsert(SizeOf(block));
                BlockHeader* next = NextPhysical(block);
                status -= !IsFree(block);
                // A free neighbour on either side means a merge was missed.
                status -= IsPreviousFree(block);
                status -= IsFree(next);
                status -= !IsPreviousFree(next);
                status -= SizeOf(block) < kMinimumBlockSize;
                status -= index.first != first || index.second != second;
            }
        }
    }
    return status;
}
