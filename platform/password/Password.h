// The screensaver password services: the change-password dialog and the
// per-user store, which keeps a yescrypt hash (crypt(3)), never the password.
// The store is $XDG_CONFIG_HOME/tessary/password/<key name>.hash, mode 0600.
#pragma once

#include <string>

#include "platform/window/Window.h"

// Asks for the new password twice (a GTK dialog; a foreign parent window
// cannot own it) and stores it under `keyName` ("SCRSAVE"). 0 when a password was
// stored, nonzero when the user cancelled or the store could not be written.
DWORD PwdChangePasswordA(const char* keyName, HWND parent, UINT reserved1, UINT reserved2);

// The store itself, which the dialog uses and tests reach directly. Writing
// replaces the old hash in one rename, so a failed write keeps the old one.
bool StorePassword(const char* keyName, const char* password);
bool VerifyPassword(const char* keyName, const char* password);
// Where the hash of `keyName` lives (the key name is kept to letters and digits).
std::string PasswordStorePath(const char* keyName);
