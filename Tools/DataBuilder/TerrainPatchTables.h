// The heightmap's per-patch tables, which the player reads as stored and
// never computes: for every patch of every level, in the order of the patch
// index, the largest vertical distance in world units between the
// full-resolution samples and the level's interpolated surface, and the
// least and greatest sample of the patch as fractions of the height scale.
#pragma once

class Heightmap;

// Fills m_PrecomputedError and m_MinMaxPatchHeights from the samples of a
// heightmap that obeys the size rules (CheckStoredData).
void ComputePatchTables(Heightmap& heightmap);
