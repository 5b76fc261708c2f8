#pragma once
// The quick-action handler's questions, shown over the screen that started
// the action: the courier panel, the finish confirmation, the switch
// payment dialog and the cash register opening.

#include "base/providers/providers.h"
#include "pdv/board/order_quick_action_handler.h"

namespace pdv {

QuickActionPrompts boardQuickActionPrompts(ProviderContainer& container);

}  // namespace pdv
