// The slots through which the engine reaches its optional modules. A
// module's create callback installs its interface object, its release
// callback clears the slot before the object is freed; everyone else fetches
// the interface and treats null as "module not present". Written only on the
// main thread while no worker uses them, so reads take no lock.
#pragma once

class IAnimationStateNetworkProvider;
class IAnimation;
class IEnlighten;
class IPhysics2D;
class IPhysics;
class IRaycast;
class ITerrainManager;
class ITerrainPhysics;
class IAudio;
class IUmbra;
class IParticleSystem;
class IVRDevice;
namespace TextRendering
{
class ITextRendering;
}

// Every slot as (interface type, getter, setter).
#define MOXEL_FOR_EACH_MODULE_INTERFACE(Slot)                                                                        \
    Slot(IAnimationStateNetworkProvider, GetIAnimationStateNetworkProvider, SetIAnimationStateNetworkProvider)       \
    Slot(IAnimation, GetIAnimation, SetIAnimation)                                                                   \
    Slot(IEnlighten, GetIEnlighten, SetIEnlighten)                                                                   \
    Slot(IPhysics2D, GetIPhysics2D, SetIPhysics2D)                                                                   \
    Slot(IPhysics, GetIPhysics, SetIPhysics)                                                                         \
    Slot(TextRendering::ITextRendering, GetITextRendering, SetITextRendering)                                        \
    Slot(IRaycast, GetIRaycast, SetIRaycast)                                                                         \
    Slot(ITerrainManager, GetITerrainManager, SetITerrainManager)                                                    \
    Slot(ITerrainPhysics, GetITerrainPhysics, SetITerrainPhysics)                                                    \
    Slot(IAudio, GetIAudio, SetIAudio)                                                                               \
    Slot(IUmbra, GetIUmbra, SetIUmbra)                                                                               \
    Slot(IParticleSystem, GetIParticleSystem, SetIParticleSystem)                                                    \
    Slot(IVRDevice, GetIVRDevice, SetIVRDevice)

#define MOXEL_DECLARE_MODULE_INTERFACE_SLOT(Type, Getter, Setter)                                                    \
    Type* Getter();                                                                                                  \
    void Setter(Type* moduleInterface);

MOXEL_FOR_EACH_MODULE_INTERFACE(MOXEL_DECLARE_MODULE_INTERFACE_SLOT)

#undef MOXEL_DECLARE_MODULE_INTERFACE_SLOT
