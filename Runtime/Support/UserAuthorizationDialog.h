// The user-authorization dialog the immediate-mode GUI asks about on each
// event. No such request is ever made here.
#pragma once

class UserAuthorizationDialog;

// Always none; no dialog object is ever created.
UserAuthorizationDialog* GetUserAuthorizationDialog();
