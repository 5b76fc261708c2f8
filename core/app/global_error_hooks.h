#pragma once

#include <string>

namespace pdv {

class LogPersistenceService;

// Routes every error nobody handled into the log store.

// Errors no code can observe any more (a failed task nobody awaited, a
// throwing listener or timer): recorded as "Unhandled exception: <text>";
// the process keeps running.
void installAsyncErrorHook(LogPersistenceService& service);

// Critical messages of GLib, GTK and the other libraries on the GLib log:
// printed as GLib's default handler does, then recorded as UI framework
// errors.
void installUiErrorHook(LogPersistenceService& service);

// For the window layer's exception handler: prints the error on stderr and
// records "UI framework error: <description>".
void reportUiFrameworkError(LogPersistenceService& service, const std::string& description,
                            const std::string& errorText);

}  // namespace pdv
