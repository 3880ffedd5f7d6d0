// The avatar asset: its constant's arena and stored form, the repair of the
// human index table and the notices to its animators.
#include "Runtime/Animation/Avatar.h"

#include <utility>

#include "Runtime/Animation/Kinetra/AvatarConstant.h"
#include "Runtime/Animation/Kinetra/BlobRootTransfer.h"
#include "Runtime/Core/LogMessage.h"
#include "Runtime/Core/StringFormat.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
// Block size given to the arena at construction; ResetArena reserves a block of the caller's size
// instead.
constexpr uint64_t kAvatarBlobBlockSize = 4096;
}  // namespace

Avatar::Avatar(MemLabelIdentifier label, ObjectCreationMode mode)
    : NamedObject(label, mode), m_BlobAllocator(kAvatarBlobBlockSize), m_Users(this)
{}

// The users are told while they are still linked and the members still stand; clearing the list
// first would leave nobody to notify.
void Avatar::CleanupBeforeDestroy()
{
    NotifyModified();
    m_Users.Clear();
    NamedObject::CleanupBeforeDestroy();
}

// Runs after a load and also from AdoptConstant. The flag starts false, so a missing constant
// stays invalid, and the notice goes out whatever the result, letting users drop a constant that
// is no longer offered.
void Avatar::AwakeFromLoad(int /*awakeMode*/)
{
    m_Valid = false;
    if (m_Avatar != nullptr)
    {
        const std::string fault = kinetra::ValidateAvatarConstant(*m_Avatar);
        m_Valid = fault.empty();
        if (!m_Valid)
            LogError(FormatString("Avatar '%s' has no constant: %s", GetName(), fault.c_str()).c_str(), 0,
                     GetInstanceID());
    }
    NotifyModified();
}

// The constant lives in the arena, so the pointer and the flag are dropped before its memory is.
// No notice is sent here; that happens once AdoptConstant has run.
kinetra::memory::ChainedAllocator& Avatar::ResetArena(uint32_t size)
{
    m_Avatar = nullptr;
    m_Valid = false;
    m_BlobAllocator.Reset();
    m_BlobAllocator.Reserve(size);
    return m_BlobAllocator;
}

void Avatar::AdoptConstant(kinetra::AvatarConstant* constant, uint32_t size, std::map<uint32_t, std::string> tos)
{
    // Only the pointer is stored; the memory stays with the arena.
    m_Avatar = constant;
    m_AvatarSize = size;
    m_TOS = std::move(tos);
    AwakeFromLoad(0);
}

void Avatar::CheckConsistency()
{
    kinetra::Human* human = m_Avatar != nullptr ? m_Avatar->m_Human.Get() : nullptr;
    if (human == nullptr)
        return;
    const uint32_t humanNodes = kinetra::HumanNodeCount(*human);
    const kinetra::Skeleton* avatarSkeleton = m_Avatar->m_AvatarSkeleton.Get();
    // Only the length decides: with 20 human nodes, a table of 20 entries is left alone whatever
    // it holds, while one of 0 or 19 is rebuilt.
    if (humanNodes == 0 || avatarSkeleton == nullptr || m_Avatar->m_HumanSkeletonIndexArray.size() == humanNodes)
        return;
    // A damaged human skeleton is refused by the validation; nothing is built from it.
    uint32_t badNode = 0;
    if (kinetra::CheckSkeleton(*human->m_Skeleton, badNode) != nullptr)
        return;
    // The new table comes from the avatar's own arena, so it lives as long as the constant. If the
    // resize fails, nothing is written.
    if (m_Avatar->m_HumanSkeletonIndexArray.Resize(m_BlobAllocator, humanNodes))
        kinetra::BuildSkeletonIndexMap(m_Avatar->m_HumanSkeletonIndexArray.begin(), *human->m_Skeleton,
                                       *avatarSkeleton);
}

bool Avatar::IsHuman() const
{
    const kinetra::Human* human = m_Avatar != nullptr ? m_Avatar->m_Human.Get() : nullptr;
    // A human description with zero nodes counts as not human.
    return human != nullptr && kinetra::HumanNodeCount(*human) != 0;
}

void Avatar::NotifyModified() { m_Users.NotifyAll(kOnDidModifyAvatar); }

template <class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // A failure is logged but doesn't end the transfer, so the string table below is still
    // handled. Validity isn't decided here but in AwakeFromLoad.
    if (!kinetra::TransferBlobRoot(transfer, m_BlobAllocator, m_Avatar, m_AvatarSize, "m_AvatarSize", "m_Avatar"))
        LogError(FormatString("Avatar '%s': its constant does not fit its stored data; the avatar has no constant",
                              GetName())
                     .c_str(),
                 0, GetInstanceID());
    TRANSFER(m_TOS);
}

// The body of Transfer is visible only in this source file, so its instantiations have to be made
// here.
IMPLEMENT_OBJECT_TRANSFERS(Avatar)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Avatar);
