#pragma once
// Freed memory filled with a pattern while a scope lasts, so that a read of
// an object after a handler freed it finds nonsense (a pointer field then
// points nowhere, and following it crashes) in the plain build too, where it
// would otherwise still find the object's old values. The sanitizer build
// reports such a read by itself; its allocator ignores this setting.

#include <malloc.h>

class TScribbledFrees {
public:
  TScribbledFrees() { mallopt(M_PERTURB, Pattern); }
  ~TScribbledFrees() { mallopt(M_PERTURB, 0); }
  TScribbledFrees(const TScribbledFrees&) = delete;
  TScribbledFrees& operator=(const TScribbledFrees&) = delete;

private:
  static constexpr int Pattern = 0xA5;
};
