// The Animation component's fields laid out as it stores them, of class
// version 3 or of version 2 with its visibility flag and the old field
// names, so tests and fuzz seeds make the bytes they read.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationState.h"
#include "Runtime/Serialize/PPtr.h"

struct StoredAnimation
{
    static const char* GetTypeString() { return "Animation"; }

    int16_t version = 3;
    PPtr<Object> gameObject;
    uint8_t enabled = 1;
    PPtr<AnimationClip> defaultClip;
    std::vector<PPtr<AnimationClip>> clips;
    int32_t wrapMode = kWrapModeLoop;
    // Version 2's flag, under the name given.
    const char* visibleFlagName = nullptr;
    bool animateOnlyIfVisible = false;
    bool playAutomatically = false;
    const char* physicsName = "m_AnimatePhysics";
    bool animatePhysics = true;
    bool withCullingType = true;
    int32_t cullingType = 0;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(gameObject, "m_GameObject");
        transfer.Transfer(enabled, "m_Enabled");
        transfer.Align();
        transfer.Transfer(defaultClip, "m_Animation");
        transfer.Transfer(clips, "m_Animations");
        transfer.Transfer(wrapMode, "m_WrapMode");
        if (visibleFlagName != nullptr)
            transfer.Transfer(animateOnlyIfVisible, visibleFlagName);
        transfer.Transfer(playAutomatically, "m_PlayAutomatically");
        transfer.Transfer(animatePhysics, physicsName);
        transfer.Align();
        if (withCullingType)
            transfer.Transfer(cullingType, "m_CullingType");
    }
};
