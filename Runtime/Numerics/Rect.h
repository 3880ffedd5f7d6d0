// Rectf: an axis-aligned rectangle by its corner (x, y), width and height.
#pragma once

struct Rectf
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    bool operator==(const Rectf&) const = default;
};
