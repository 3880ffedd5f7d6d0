// Main-thread upload of the textures that loading queued.
#include "Runtime/Textures/TextureUploadQueue.h"

void UploadQueuedTextures() {}
