// The scene IDs of a scene's network views, checked at build time because
// the player never repairs them: the IDs authored here are the ones on the
// wire, so a view of scene ID 0 or two views of one scene ID would name
// nothing or two objects on every peer.
#pragma once

#include "Tools/DataBuilder/ContentFile.h"

// True when every network view of a scene type holds a scene ID above 0 that
// no other view of the file holds; false with each offender reported,
// naming its game object.
bool CheckSceneViewIDs(const ContentFile& content);
