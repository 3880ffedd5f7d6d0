// The textures that loading threads leave for the main thread to upload.
// Loaded textures carry no pixel data yet, so the queue stays empty.
#pragma once

void UploadQueuedTextures();
