// An area's lowest folder, a library below the area's neighbour.
#pragma once
