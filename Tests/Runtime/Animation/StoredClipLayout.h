// A clip's fields laid out as a clip stores them, so tests and fuzz seeds
// make the bytes they read, of the current class version or an older one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventTransfer.h"
#include "Runtime/Animation/ClipCurvesTransfer.h"
#include "Runtime/Animation/GenericBindingTransfer.h"
#include "Runtime/Meshes/CompressedAnimationCurve.h"
#include "Runtime/Serialize/MathSerializeTraits.h"

// Holds a clip's fields with defaults and hands them to a transfer function in stored order, so a
// test sets the members it cares about and the rest go out as they stand. Transfer gives the
// version first and then names the fields; the sequence there, not the order of declaration,
// decides where a field lands. The compressed rotation curves and the animation type can be left
// out, and neither choice follows from the version.
struct StoredClip
{
    static const char* GetTypeString() { return "AnimationClip"; }

    std::string name = "Door1Open";
    bool legacy = true;
    bool compressed = false;
    bool highQuality = true;
    std::vector<QuaternionCurve> rotationCurves;
    std::vector<CompressedAnimationCurve> compressedCurves;
    std::vector<Vector3Curve> positionCurves;
    std::vector<Vector3Curve> scaleCurves;
    std::vector<FloatCurve> floatCurves;
    std::vector<PPtrCurve> pptrCurves;
    float sampleRate = 60.0f;
    int32_t wrapMode = 0;
    AABB bounds;
    uint32_t muscleClipSize = 0;
    kinetra::ClipMuscleConstant constant;
    AnimationClipBindingConstant bindings;
    std::vector<AnimationEvent> events;
    // False leaves the field out altogether, which differs from an empty compressedCurves: that is
    // still transferred, with no elements.
    bool withCompressedField = true;
    // The class version the data is stored with, and the animation type
    // that versions before 6 stored after the bounds.
    int16_t version = 6;
    // Empty leaves the field out. Lowering the version does not fill it, so a version 5 clip with
    // an animation type needs both members set.
    std::optional<int32_t> animationType;

    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(name, "m_Name");
        transfer.Transfer(legacy, "m_Legacy");
        transfer.Transfer(compressed, "m_Compressed");
        transfer.Transfer(highQuality, "m_UseHighQualityCurve");
        // One alignment serves the run of three bools above; another flag stored in that run has
        // to go before it.
        transfer.Align();
        transfer.Transfer(rotationCurves, "m_RotationCurves");
        if (withCompressedField)
            transfer.Transfer(compressedCurves, "m_CompressedRotationCurves");
        transfer.Transfer(positionCurves, "m_PositionCurves");
        transfer.Transfer(scaleCurves, "m_ScaleCurves");
        transfer.Transfer(floatCurves, "m_FloatCurves");
        transfer.Transfer(pptrCurves, "m_PPtrCurves");
        transfer.Transfer(sampleRate, "m_SampleRate");
        transfer.Transfer(wrapMode, "m_WrapMode");
        transfer.Transfer(bounds, "m_Bounds");
        if (animationType)
            transfer.Transfer(*animationType, "m_AnimationType");
        transfer.Transfer(muscleClipSize, "m_MuscleClipSize");
        transfer.Transfer(constant, "m_MuscleClip");
        transfer.Transfer(bindings, "m_ClipBindingConstant");
        transfer.Transfer(events, "m_Events");
    }
};
