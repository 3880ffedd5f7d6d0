// A library that reaches for the navigation bake's kit.
#pragma once

#include <recastnavigation/Recast.h>
