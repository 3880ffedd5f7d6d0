// Device settings as the engine's system information asks for them: names,
// model, processor count, the generation and screen-density tables and the
// identifiers. Answers come from the device profile; text answers are
// cached on first success and stay valid for the process.
#pragma once

// Generation codes the tables name more than once.
enum DeviceGeneration
{
    kDeviceGenerationUnknown = 0,
    kDeviceGenerationPhone4 = 8,
    kDeviceGenerationUnknownPhone = 10001,
    kDeviceGenerationUnknownPad = 10002,
    kDeviceGenerationUnknownPod = 10003,
};

// The generation code of a model identifier ("iPhone5,2" → 13); 0 for none.
int DeviceGenerationForModel(const char* model);
// Dots per inch of a generation; -1 when none is known.
float ScreenDPIForGeneration(int generation);

const char* MoxelVendorIdentifier();
const char* MoxelSystemName();
const char* MoxelSystemVersion();
const char* MoxelDeviceModel();
int MoxelProcessorCount();
int MoxelDeviceGeneration();
float MoxelScreenDPI();
// A random identifier made once per installation, kept in the library
// folder; the same text as MoxelVendorIdentifier. Never derived from hardware.
const char* MoxelUniqueIdentifier();

// Forgets every cached answer, so the next ones follow a new profile (tests).
void ResetDeviceSettingsCaches();
