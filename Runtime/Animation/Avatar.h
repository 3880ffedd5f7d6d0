// Avatar: the asset that owns a character rig's avatar constant in its own
// chained arena, keeps a table of strings beside it, and tells the animators
// bound to it when it was loaded or is about to go. A constant that fails
// validation is kept out of use: the avatar then has no constant.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Animation/Kinetra/Allocators.h"
#include "Runtime/Objects/NamedObject.h"
#include "Runtime/Objects/ReferenceLink.h"

namespace kinetra
{
struct AvatarConstant;
}  // namespace kinetra

class Avatar : public NamedObject
{
    DECLARE_OBJECT_CLASS(Avatar, NamedObject, 90, false)
public:
    Avatar(MemLabelIdentifier label, ObjectCreationMode mode);
    void CleanupBeforeDestroy() override;
    // Validates the constant, then tells the users.
    void AwakeFromLoad(int awakeMode) override;
    // Rebuilds the human index table when its length is not the human skeleton's.
    void CheckConsistency() override;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // None before the first read and when the constant failed validation.
    const kinetra::AvatarConstant* GetAvatarConstant() const { return m_Valid ? m_Avatar : nullptr; }
    // Whether the constant has a human description with skeleton nodes.
    bool IsHuman() const;
    const std::map<uint32_t, std::string>& GetTOS() const { return m_TOS; }

    void AddUser(ReferenceLink& user) { m_Users.Link(user); }
    size_t GetUserCount() const { return m_Users.size(); }
    // "OnDidModifyAvatar" to every user, the last registered first.
    void NotifyModified();

    // The builder's way in: empties the arena and starts it with one block of
    // `size` bytes, for a constant of that exact need to be made in it.
    kinetra::memory::ChainedAllocator& ResetArena(uint32_t size);
    // Takes `constant`, made in the arena ResetArena returned for `size`,
    // with its table of strings, and validates it as a load does.
    void AdoptConstant(kinetra::AvatarConstant* constant, uint32_t size, std::map<uint32_t, std::string> tos);

    // The arena's blocks, for inspection.
    const kinetra::memory::ChainedAllocator& GetBlobAllocator() const { return m_BlobAllocator; }

private:
    kinetra::memory::ChainedAllocator m_BlobAllocator;
    kinetra::AvatarConstant* m_Avatar = nullptr;
    std::map<uint32_t, std::string> m_TOS;
    uint32_t m_AvatarSize = 0;
    ReferenceLinkList m_Users;
    // False until a read constant passed validation.
    bool m_Valid = false;
};
