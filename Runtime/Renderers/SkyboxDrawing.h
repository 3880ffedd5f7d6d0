// Draws a camera's sky from a material: as a six-sided box, one face per
// pass, for a material of six passes on a shader without lit passes, else
// as a tessellated sphere once per unlit or forward-base pass; centred on
// the camera, past everything else, with the scene's sun as the only light.
// The box and sphere vertex buffers belong to the process and live from
// their first use to ReleaseSkyboxGeometry.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Numerics/Matrix4x4.h"
#include "Runtime/Numerics/Vector3.h"

class Camera;
class Material;

namespace SkyboxDrawing
{
constexpr int kFaceCount = 6;
constexpr int kVerticesPerFace = 6;
// Position, colour bytes, a two-component texture coordinate.
constexpr int kBoxVertexSize = 24;
// Position, colour bytes, the position again as a three-component texture coordinate.
constexpr int kSphereVertexSize = 28;

// Nothing without a material.
void RenderSkybox(Material* material, Camera& camera);
// The sky's transform and projection for the camera, as RenderSkybox loads them.
void ComputeSkyboxMatrices(const Camera& camera, Matrix4x4f& world, Matrix4x4f& projection);
// "_WorldSpaceLightPos0" and "_LightColor0" from the scene's sun, the
// device lights off and zero ambient probe constants.
void SetupSkyboxLighting();
// Deletes both vertex buffers when a device exists and forgets them.
void ReleaseSkyboxGeometry();

// The sphere's triangle list of unit vectors, three per triangle.
std::vector<Vector3f> BuildSkySphere();
}  // namespace SkyboxDrawing

// Installed as the camera's skybox service: the material is an instance ID.
void RenderCameraSkybox(Camera& camera, int32_t material);
