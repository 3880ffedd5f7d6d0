// Tollfen.LocalServices' internal calls, which the ad kit's binding module
// registers: whether the service SDKs answer from the data's fixtures, the
// ad networks the ad folder configures, and the SDK layers' plugin messages.
#pragma once

// The environment variable whose "1" has the service SDKs answer from the
// data's fixtures.
inline constexpr char kLocalServicesVariable[] = "PELLMORA_LOCAL_SERVICES";
