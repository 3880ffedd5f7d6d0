// The user-authorization dialog query.
#include "Runtime/Support/UserAuthorizationDialog.h"

UserAuthorizationDialog* GetUserAuthorizationDialog() { return nullptr; }
