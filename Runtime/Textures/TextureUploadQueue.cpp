// Main-thread upload of the textures that loading queued: none yet.
#include "Runtime/Textures/TextureUploadQueue.h"

void UploadQueuedTextures() {}
