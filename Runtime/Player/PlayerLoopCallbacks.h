// PlayerLoopCallbacks: how the optional modules take part in the frame. A
// module's create callback stores its functions here; the player loop calls
// each entry that is set at its fixed place and skips the null ones.
#pragma once

struct PlayerLoopCallbacks
{
    using Function = void (*)();

    Function NavMeshUpdate;
    Function NavMeshLateUpdate;
    Function AnimatorFixedUpdateLate;
    Function AnimatorUpdateLate;
    Function AnimatorUpdate;
    Function AnimatorFixedUpdate;
    Function PhysicsFixedStep;
    Function PhysicsAfterFixedLoop;
    Function PhysicsTimeFrozen;
    Function ClothUpdate;
    Function PhysicsBeforeFixedLoop;
    Function Physics2DAfterFixedLoop;
    Function Physics2DFixedStep;
    Function LegacyAnimationUpdate;
    Function CanvasPrepareWorldSpace;
    Function CanvasPrepareCameraSpace;
    Function CanvasRenderOverlay;
    Function CanvasUpdateLayout;
    Function CanvasUpdateCameraSpace;
    Function CanvasSendWillRender;
    Function FontCacheCleanup;
    Function ParticleSystemUpdate;
    Function ParticleSystemLateUpdate;
    Function LegacyParticlesUpdate;
    Function TreeWindUpdate;
    Function GlobalIlluminationUpdate;
    Function CloudServicesUpdate;
    Function VRBeforeFrame;
    // Brings the canvases up to date before a standalone camera render, beside
    // CanvasSendWillRender.
    Function CanvasUpdateForRendering;
};

// The one record of the process; every entry null until a module sets it.
PlayerLoopCallbacks& GetPlayerLoopCallbacks();

// Calls the entry when it is set.
inline void CallPlayerLoopHook(PlayerLoopCallbacks::Function hook)
{
    if (hook != nullptr)
        hook();
}
