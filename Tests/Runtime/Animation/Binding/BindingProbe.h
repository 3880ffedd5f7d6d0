// A test component (class 283) with one field of each kind the binding
// cache's native tables sort out, counting its animated-change notifications.
#pragma once

#include "Runtime/Numerics/ColorRGBAf.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"
#include "Runtime/Serialize/TransferFlags.h"

// A component with one field of each kind the native tables sort out.
class BindingProbe : public Moxel::Component
{
    DECLARE_OBJECT_CLASS(BindingProbe, Moxel::Component, 283, false)
public:
    BindingProbe(MemLabelIdentifier label, ObjectCreationMode mode) : Component(label, mode) {}
    template <class TransferFunction> void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Speed, "m_Speed");
        transfer.Transfer(m_Visible, "m_Visible");
        transfer.Transfer(m_Flag, "m_Flag", kMetaBoolean);
        transfer.Transfer(m_Count, "m_Count");
        transfer.Transfer(m_Locked, "m_Locked", kMetaNotAnimatable);
        transfer.Align();
        transfer.Transfer(m_Color, "m_Color");
    }

    // Counts the notifications of animated changes.
    void AwakeFromLoad(int awakeMode) override
    {
        if (awakeMode == kAnimatedChangeAwakeMode)
            ++m_AnimatedAwakes;
    }
    static constexpr int kAnimatedChangeAwakeMode = 16;
    int m_AnimatedAwakes = 0;

    float m_Speed = 0.0f;
    bool m_Visible = false;
    uint8_t m_Flag = 0;
    uint8_t m_Count = 0;
    float m_Locked = 0.0f;
    ColorRGBAf m_Color{0.0f, 0.0f, 0.0f, 0.0f};
};
