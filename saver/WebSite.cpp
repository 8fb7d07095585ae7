/*
 * Checks an address before passing it to the desktop's opener as one argument; a refused address
 * is logged and starts no process.
 */
#include "saver/WebSite.h"

#include <strings.h>

#include <cstring>

#include "engine/files/LogFile.h"
#include "platform/system/System.h"

bool IsWebAddress(const char* url) {
  if (!url) return false;
  size_t scheme = strncasecmp(url, "https://", 8) == 0 ? 8 : strncasecmp(url, "http://", 7) == 0 ? 7 : 0;
  if (scheme == 0 || url[scheme] == '\0') return false;
  for (const char* c = url; *c; ++c) {
    // Without the cast, bytes above 0x7F would be negative where char is signed and would count as
    // blanks.
    if (static_cast<unsigned char>(*c) <= ' ' || *c == 0x7F) return false;
  }
  return true;
}

bool OpenWebSite(const char* url) {
  if (!IsWebAddress(url)) {
    g_Log.Write("Not a web address, not opened: %s", url ? url : "");
    return false;
  }
  const char* const argv[] = {"xdg-open", url, nullptr};
  return RunProcess(argv) == 0;
}
