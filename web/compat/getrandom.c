// Debian's Emscripten declares getrandom but its C library leaves it out; getentropy is there
// (on the browser's crypto.getRandomValues), and it takes at most 256 bytes a call.
#include <errno.h>
#include <stddef.h>
#include <sys/types.h>
#include <unistd.h>

ssize_t getrandom(void* buffer, size_t size, unsigned flags) {
  (void)flags;
  size_t done = 0;
  while (done < size) {
    size_t n = size - done < 256 ? size - done : 256;
    if (getentropy((char*)buffer + done, n) != 0) return done ? (ssize_t)done : -1;
    done += n;
  }
  return (ssize_t)done;
}
