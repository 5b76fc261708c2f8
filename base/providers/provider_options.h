#pragma once

namespace pdv {

// Lifetime group of a provider. Everything lives as long as the container
// unless its group is disposed as a whole: the session group goes at sign-out
// and at a tenant switch, so nothing of one session leaks into the next.
enum class ProviderScope { app, session };

// Per-provider settings, given at declaration:
//   inline const Provider<int> p{"p", build, {.scope = ProviderScope::session}};
struct ProviderOptions {
  ProviderScope scope = ProviderScope::app;
  // Disposed on the next main-loop iteration after the last listener and the
  // last dependent went away; built afresh on the next read.
  bool autoDispose = false;
};

}  // namespace pdv
