// The drawing a camera does of its scene: its viewport, its clear, its view
// and projection, and the enabled renderers of the renderer scene on layers
// its culling mask admits (of a LOD group, the level the camera selects),
// the opaque queues first, then the rest back to front. Runs of renderers
// sharing a material pass are batched. No frustum culling, lights or shadows.
#pragma once

class Camera;

// Draws the scene through the camera, which the render manager made current.
void DrawCameraScene(Camera& camera);

// Makes the render manager draw each on-screen camera through DrawCameraScene.
void InstallCameraSceneDrawing();
void RemoveCameraSceneDrawing();
