/* The C boundary between the launcher's engine and the application library.
 *
 * Channels carry JSON text. Every string handed across is owned by the side
 * that passes it and valid only during the call; the receiver copies what it
 * keeps. Each side frees only what it allocated. No exception ever crosses.
 *
 * Replies are one JSON object: {"ok": <value>} or
 * {"error": {"code": "...", "message": "..."}}. A channel nobody registered
 * answers the code "no_channel"; a method a plug-in does not know answers
 * "not_implemented". */
#ifndef PDV_ENGINE_ABI_H
#define PDV_ENGINE_ABI_H

#ifdef __cplusplus
extern "C" {
#endif

#define ENGINE_APP_ABI_VERSION 1

/* Receives the reply of one invocation, exactly once, on the UI thread. */
typedef void (*EngineReplyFn)(const char* reply_json, void* reply_data);

/* A plug-in's method handler. Must call `reply` exactly once, now or later. */
typedef void (*EngineMethodHandler)(const char* method, const char* args_json, EngineReplyFn reply,
                                    void* reply_data, void* handler_data);

/* Receives the events a plug-in emits on a channel. */
typedef void (*EngineEventFn)(const char* event, const char* payload_json, void* listener_data);

/* What the engine hands the application's entry point. */
typedef struct EngineAppHost {
  int abi_version;
  void* host;
  /* The engine's view (a GtkWidget container) the application builds into. */
  void* view;
  /* The entry-point arguments, NULL-terminated, without the program name. */
  const char* const* args;
  /* Invocation is delivered from the main loop, never inside this call. */
  void (*invoke)(void* host, const char* channel, const char* method, const char* args_json,
                 EngineReplyFn reply, void* reply_data);
  unsigned (*subscribe)(void* host, const char* channel, const char* event, EngineEventFn fn,
                        void* listener_data);
  void (*unsubscribe)(void* host, unsigned subscription_id);
  /* The application's root is in place: the engine draws the first frame
   * and then emits the view's "first-frame". */
  void (*first_frame)(void* host);
} EngineAppHost;

/* Exported by the application library: returns 0 when it started. */
typedef int (*BrumeoMainFn)(const EngineAppHost* host);
#define BRUMEO_MAIN_SYMBOL "brumeo_main"

/* Optionally exported by the application library: called once, on the
 * thread that opened the library and before the entry point, while the
 * launcher's main thread is still building its window. Only for work that
 * is safe away from the UI thread and is needed right at the start. */
typedef void (*BrumeoPrepareFn)(void);
#define BRUMEO_PREPARE_SYMBOL "brumeo_prepare"

#ifdef __cplusplus
}
#endif

#endif
