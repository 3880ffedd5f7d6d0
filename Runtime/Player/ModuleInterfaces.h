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

// Every slot as (interface type, getter/setter name).
#define MOXEL_FOR_EACH_MODULE_INTERFACE(Slot)                                                                        \
    Slot(IAnimationStateNetworkProvider, IAnimationStateNetworkProvider)                                             \
    Slot(IAnimation, IAnimation)                                                                                     \
    Slot(IEnlighten, IEnlighten)                                                                                     \
    Slot(IPhysics2D, IPhysics2D)                                                                                     \
    Slot(IPhysics, IPhysics)                                                                                         \
    Slot(TextRendering::ITextRendering, ITextRendering)                                                              \
    Slot(IRaycast, IRaycast)                                                                                         \
    Slot(ITerrainManager, ITerrainManager)                                                                           \
    Slot(ITerrainPhysics, ITerrainPhysics)                                                                           \
    Slot(IAudio, IAudio)                                                                                             \
    Slot(IUmbra, IUmbra)                                                                                             \
    Slot(IParticleSystem, IParticleSystem)                                                                           \
    Slot(IVRDevice, IVRDevice)

#define MOXEL_DECLARE_MODULE_INTERFACE_SLOT(Type, Name)                                                              \
    Type* Get##Name();                                                                                               \
    void Set##Name(Type* moduleInterface);

MOXEL_FOR_EACH_MODULE_INTERFACE(MOXEL_DECLARE_MODULE_INTERFACE_SLOT)

#undef MOXEL_DECLARE_MODULE_INTERFACE_SLOT
