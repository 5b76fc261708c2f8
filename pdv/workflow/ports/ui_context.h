#pragma once
// The calling screen as the order workflow sees it. Operations wait on the
// server, the queue and dialogs; whatever needs the screen afterwards
// (dialogs, prompts, navigation) asks `mounted()` first, because the
// operator may have left while the operation waited.

#include <memory>
#include <optional>
#include <string>

namespace pdv {

class UiContext {
 public:
  virtual ~UiContext() = default;

  // False once the calling screen has been removed from the UI.
  virtual bool mounted() const = 0;
  // The id of the order tab the screen belongs to; nothing outside a tab.
  virtual std::optional<std::string> orderTabId() const = 0;
};

// Operations keep the context alive across their waits.
using UiContextRef = std::shared_ptr<const UiContext>;

// The enclosing order tab's id; throws StateError when there is none.
std::string orderTabIdOf(const UiContext& context);

}  // namespace pdv
