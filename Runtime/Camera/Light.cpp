// The light's colour and the final colour derived from it.
#include "Runtime/Camera/Light.h"

#include "Runtime/Objects/BehaviourTransfer.h"
#include "Runtime/Objects/ObjectTransfers.h"
#include "Runtime/Serialize/MathSerializeTraits.h"
#include "Runtime/Serialize/Transfer.h"

template <class TransferFunction>
void Light::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    TRANSFER(m_Color);
    TRANSFER(m_Intensity);
}

IMPLEMENT_OBJECT_TRANSFERS(Light)
INSTANTIATE_OBJECT_TRANSFER_TEMPLATE(Light);

void Light::AwakeFromLoad(int awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    Precalc();
}

void Light::SetColor(const ColorRGBAf& color)
{
    m_Color = color;
    Precalc();
}

void Light::SetIntensity(float intensity)
{
    m_Intensity = intensity;
    Precalc();
}

void Light::Precalc()
{
    m_FinalColor = ColorRGBAf{m_Color.r * m_Intensity, m_Color.g * m_Intensity, m_Color.b * m_Intensity, m_Color.a};
}
