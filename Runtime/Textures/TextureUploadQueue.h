// The textures that loading threads leave for the main thread to upload;
// loaded textures carry no pixel data, so the queue stays empty.
#pragma once

void UploadQueuedTextures();
