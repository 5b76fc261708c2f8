/*
 * Unwraps the context's optional tab id for code that needs one, so callers get no empty id.
 */
#include "pdv/workflow/ports/ui_context.h"

#include "core/exceptions/state_error.h"

namespace pdv {

std::string orderTabIdOf(const UiContext& context) {
  std::optional<std::string> id = context.orderTabId();
  if (!id) {
    throw StateError("No order tab encloses this screen");
  }
  return *id;
}

}  // namespace pdv
