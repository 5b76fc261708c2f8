/*
 * Builds the inbox path, encoding the id so that an "&" cannot split the query.
 */
#include "pdv/router/pdv_routes.h"

#include "base/router/location.h"

namespace pdv {

std::string PdvRoutes::inboxConversation(const std::string& conversationId) {
  return "/inbox?c=" + Location::encodeQueryComponent(conversationId);
}

}  // namespace pdv
