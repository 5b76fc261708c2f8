#pragma once

#include "core/net/http_client.h"

typedef struct _SoupMessage SoupMessage;

namespace pdv {

// The request's headers, body (with its content type) and redirect rule on
// a new libsoup message; shared by both libsoup clients.
void prepareSoupMessage(SoupMessage* message, const HttpRequest& request);

}  // namespace pdv
