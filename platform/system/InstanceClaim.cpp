// The name is an abstract Unix socket address: binding it is the claim, which
// the kernel drops with the process's last descriptor of it; looking is a
// connection to the listener, which is never accepted, and whose owner must
// be this user. Descriptors close on exec, so programs this one starts hold
// nothing.
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/system/System.h"

namespace {

// A readable prefix and a hash of where and what (an address holds at most
// 107 bytes, a settings folder's path may be longer). Users are told apart by
// their settings folders and by the listener's owner.
socklen_t AddressOf(const char* name, sockaddr_un* address) {
  const char* display = getenv("DISPLAY");
  std::string key = std::string(display ? display : "") + '\n' + UserConfigFolder() + '\n' + name;
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char text[64];
  int length = snprintf(text, sizeof text, "tessary-instance-%016llx", static_cast<unsigned long long>(hash));
  memset(address, 0, sizeof *address);
  address->sun_family = AF_UNIX;
  memcpy(address->sun_path + 1, text, static_cast<size_t>(length));
  return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + static_cast<size_t>(length));
}

// A listener at the address, and one of this user's: a name that another
// user bound (they can see every abstract name) does not keep us out. A full
// backlog (many looks) still means a listener, whose owner cannot be asked.
bool HeldByThisUser(const sockaddr_un& address, socklen_t length) {
  int look = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (look < 0) return false;
  bool held = false;
  if (connect(look, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
    ucred peer = {};
    socklen_t size = sizeof peer;
    held = getsockopt(look, SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || peer.uid == getuid();
  } else {
    held = errno == EAGAIN;
  }
  close(look);
  return held;
}

}  // namespace

// Without sockets nothing can be claimed, and the caller's other checks stand alone.
bool ClaimInstance(const char* name) {
  sockaddr_un address;
  socklen_t length = AddressOf(name, &address);
  int claim = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (claim < 0) return true;
  if (bind(claim, reinterpret_cast<const sockaddr*>(&address), length) != 0) {
    bool taken = errno == EADDRINUSE && HeldByThisUser(address, length);
    close(claim);
    return !taken;
  }
  listen(claim, 16);
  return true;  // kept open until the process ends
}

bool InstanceClaimed(const char* name) {
  sockaddr_un address;
  socklen_t length = AddressOf(name, &address);
  return HeldByThisUser(address, length);
}
