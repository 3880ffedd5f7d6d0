// Internal calls of Transform and RectTransform: positions, rotations and
// scales in local and world space, matrices and conversions, the hierarchy
// (parent, children, sibling order, search by path) and the rectangle's
// anchors, position, size and pivot.
#pragma once

void RegisterTransformBindings();
