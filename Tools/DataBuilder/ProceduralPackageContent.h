// A procedural package's graphs as content text. A SubstanceArchive's text
// gives them under "package"; the builder writes them in our kit's package
// format into m_PackageData and reads them back with the kit's reader:
//   package:
//     graphs:
//       - name: Rug
//         inputs: [{uid: 1, type: integer2, name: $outputsize, default: [7, 7]}]
//         nodes: [{kind: constant, params: [1, 0, 0, 1]}, {kind: gradient, args: [0, -1, 4], params: [...]}]
//         outputs: [{uid: 100, node: 1, name: diffuse}]
// Input types: float, float2, float3, float4, integer, integer2, integer3,
// integer4, image. Node kinds: constant, gradient, noise, image, blend;
// "args" and "params" as the kit's format gives them, missing ones -1 and 0.
#pragma once

#include <string>

#include <yaml-cpp/node/node.h>

class SubstanceArchive;

inline constexpr const char* kProceduralPackageKey = "package";

bool IsFieldOfProceduralPackage(const std::string& field);

// False, reported at its place in `part`, when the text is refused or the
// written package does not read back.
bool FillSubstanceArchiveFromPackage(const std::string& part, const YAML::Node& package, SubstanceArchive& archive);
