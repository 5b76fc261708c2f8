#pragma once
// The alert services of the session: created by their providers, which
// dispose them with themselves.

#include <memory>
#include <vector>

#include "base/providers/providers.h"
#include "pdv/alerts/inbox_alert_service.h"
#include "pdv/alerts/order_notification_service.h"
#include "pdv/order/order_workflow_store.h"
#include "pdv/workflow/ports/order_status_port.h"

namespace pdv {

// One service, initialised at once (a failure is only logged); not tied to
// a session.
extern const Provider<std::shared_ptr<OrderNotificationService>> orderNotificationServiceProvider;

extern const Provider<std::shared_ptr<InboxAlertPlayer>> inboxAlertPlayerProvider;
// The store filter follows the active store id; the switch and the sound
// follow the inbox settings, the list's loads seed the states and the
// realtime pushes reach it while the inbox is on (bindInboxAlertFeed).
extern const Provider<std::shared_ptr<InboxAlertService>> inboxAlertServiceProvider;

// The order workflow's alert seams (the acknowledgement and the status
// port) bound to the notification service.
std::vector<Override> pdvOrderAlertOverrides();

}  // namespace pdv
