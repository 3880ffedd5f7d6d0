// The controller asset's binding set, clip links and name table.
#include "Runtime/Animation/AnimatorController.h"

#include "Runtime/Animation/ClipBindingSet.h"
#include "Runtime/Objects/EngineMessages.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/Transfer.h"

namespace
{
constexpr uint64_t kControllerBlobBlockSize = 4096;
}

AnimatorController::AnimatorController(MemLabelIdentifier label, ObjectCreationMode mode)
    : RuntimeAnimatorController(label, mode), m_BlobAllocator(kControllerBlobBlockSize)
{}

void AnimatorController::InitializeClass()
{
    Moxel::GameObject::RegisterMessageHandler(
        kClassID, kOnDidModifyMotion,
        +[](Object* receiver, int, MessageData&) {
            static_cast<AnimatorController*>(receiver)->NotifyControllerUsers();
        },
        kOnDidModifyMotion.parameterType);
}

void AnimatorController::CleanupBeforeDestroy()
{
    ClearController();
    RuntimeAnimatorController::CleanupBeforeDestroy();
}

void AnimatorController::AwakeFromLoad(int /*awakeMode*/)
{
    if (m_ClipBindingSet != nullptr || m_Controller == nullptr)
        return;
    RegisterClipUsers();
    m_ClipBindingSet = CreateClipBindingSet(m_Controller, m_AnimationClips, m_BlobAllocator);
}

std::string AnimatorController::LookupName(uint32_t id)
{
    const auto found = m_TOS.find(id);
    return found != m_TOS.end() ? found->second : std::string();
}

void AnimatorController::SetController(const kinetra::ControllerConstant* constant, AnimationClipList clips,
                                       std::map<uint32_t, std::string> names)
{
    DropClipBindingSet();
    m_Controller = constant;
    m_AnimationClips = std::move(clips);
    m_TOS = std::move(names);
}

void AnimatorController::ClearController()
{
    DropClipBindingSet();
    m_Controller = nullptr;
    m_AnimationClips.clear();
    m_TOS.clear();
}

void AnimatorController::DropClipBindingSet()
{
    DestroyClipBindingSet(m_ClipBindingSet, m_BlobAllocator);
    m_ClipBindingSet = nullptr;
}

IMPLEMENT_OBJECT_TRANSFERS(AnimatorController)
