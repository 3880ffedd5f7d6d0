// Searching the tree of transforms by name paths ("A/B", "../B", "/Root/A"),
// writing a transform's path, sibling order and depth.
#pragma once
#include <string>

class Transform;

// Moves the transform to the index among its siblings (a negative index
// counts as the last); roots stay. With notify, sends the sibling change.
void SetSiblingIndex(Transform& transform, int index, bool notify);

// The transform at the path below (or, with "..", above) the transform; null
// when nothing matches or the search nests deeper than 2000 calls. With
// activeOnly, children whose game objects are inactive are skipped.
Transform* FindRelativeTransformWithPath(Transform& transform, const char* path, bool activeOnly);
// The first active game object named like the path's first part (a root
// when the path starts with "/"), then the rest of the path below it.
Transform* FindTransformWithAbsolutePath(const char* path);

// The names from just below root down to the transform, joined with "/";
// up to the top of the tree when root is not an ancestor.
std::string CalculateTransformPath(const Transform* transform, const Transform* root);
// The number of ancestors.
int GetHierarchyDepth(const Transform& transform);
