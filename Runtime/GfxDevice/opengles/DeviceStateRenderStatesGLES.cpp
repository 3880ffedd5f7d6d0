// The write-enabling steps of the device's clear routine. Until the device
// keeps render-state objects, each step writes its mask straight through.
#include "Runtime/GfxDevice/opengles/DeviceStateGLES.h"
#include "Runtime/GfxDevice/opengles/GLDispatchGLES.h"

void EnableColorWritesForClear(DeviceStateGLES& state)
{
    state.dispatch->gl.glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void EnableDepthWritesForClear(DeviceStateGLES& state) { state.dispatch->gl.glDepthMask(GL_TRUE); }

void EnableStencilWritesForClear(DeviceStateGLES& state) { state.dispatch->gl.glStencilMask(0xFF); }
