// A mesh's geometry as the content text describes it, under the mesh's
// "geometry" key: positions, normals, tangents, UV sets 0-3 (1 to 4
// components each), colours (bytes), sub-meshes with their topology and
// indices, bone weights, bind poses (row by row) and bone-name hashes. The
// builder makes the mesh through the engine's own editing operations, so
// the mesh's checks refuse what the engine would.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class Mesh;

// The key of a mesh's geometry in its content object.
inline constexpr char kMeshGeometryKey[] = "geometry";

// False, with each problem reported at its place in the part, when the
// description does not make a mesh.
bool FillMeshGeometry(const std::string& part, const YAML::Node& geometry, Mesh& mesh);
