// Opening the product web site from the configuration dialog.
#pragma once

// Only "http://" and "https://" addresses, without blanks or control
// characters: a settings file never names a program to run.
bool IsWebAddress(const char* url);
// Hands a web address to the desktop's browser (xdg-open, no shell);
// anything else is refused. False when nothing was opened.
bool OpenWebSite(const char* url);
