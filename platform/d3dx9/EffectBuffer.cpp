/*
 * Ends a buffer's life when its last reference goes; the count is returned from a local because
 * the member dies with the object.
 */
#include "platform/d3dx9/EffectBuffer.h"

ULONG EffectBuffer::Release() {
  ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}
