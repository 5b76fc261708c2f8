#pragma once
// Turns the draft of an order tab into a stored order: save (new or edit),
// save and finish in one step, or save a status change the caller builds.
// Each runs under the tab's action lock, asks for the manager PIN when an
// edit removes lines already sent, writes through the order repository
// without waiting for the server, and then, while the calling screen is
// still shown, offers printing, closes the tab and returns to where the
// operator came from.
//
// A save works on a prepared copy of the draft; the draft adopts the copy
// only once the repository took it. A failed save leaves the draft as it
// was, so trying again is still a new order with a new control number.

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"
#include "core/models/order/order_model.h"
#include "pdv/order/order_tab.h"
#include "pdv/workflow/control_number_service.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

// The cash register a finished order is booked on.
struct CashierResolution {
  std::optional<std::string> cashierId;  // absent when no cash register is involved
  bool proceed = false;                  // whether finishing may go on

  friend bool operator==(const CashierResolution&, const CashierResolution&) = default;
};

// The caller's flow that opens a cash register; nothing when the operator
// gave up.
using OpenCashier = std::function<Task<std::optional<CashierModel>>(UiContextRef context)>;

// Builds the order a status change saves, usually one of the draft's
// prepare steps.
using TransitionBuild =
    std::function<OrderModel(const std::string& userId, const std::string& userName)>;

struct TransitionOptions {
  std::string errorMessage = "Erro ao atualizar pedido";
  std::set<std::string> newItemIds;
  bool promptToPrint = false;
};

class OrderSubmissionHandler {
 public:
  // True when the order was saved; false when the tab was busy, the
  // operator was stopped (toast) or the save failed (error toast).
  static Task<bool> submitOrder(UiContextRef context, ProviderContainer& container);
  static Task<bool> finishOrder(UiContextRef context, ProviderContainer& container,
                                OpenCashier openCashier);
  static Task<bool> transitionOrder(UiContextRef context, ProviderContainer& container,
                                    TransitionBuild build, std::string successMessage,
                                    TransitionOptions options = {});

  static Task<CashierResolution> resolveCashierForFinish(UiContextRef context,
                                                         ProviderContainer& container,
                                                         OpenCashier openCashier);

  // Scheduled orders print when released, not when created.
  static bool shouldPrintOnCreate(const OrderModel& order);
  // The order is a pending stop of an active courier route.
  static bool hasUnmarkedRouteStop(ProviderContainer& container, const std::string& orderId);
  static Task<bool> confirmUnmarkedRouteFinish(UiContextRef context, ProviderContainer& container,
                                               OrderModel order);

  // A control number for a new order of the store; tells the operator when
  // a store that uses the server sequence got a provisional one.
  static Task<ControlAllocation> allocateControl(ProviderContainer& container, std::string storeId);
  static std::optional<InboxLink> inboxLinkOf(ProviderContainer& container,
                                              const std::string& tabId);
  // Starts the link in the background; never fails the caller.
  static void linkToConversation(ProviderContainer& container, const std::optional<InboxLink>& link,
                                 const OrderModel& order);
  static Task<void> printAfterSave(UiContextRef context, ProviderContainer& container,
                                   OrderModel order, std::vector<std::string> addedItemIds,
                                   bool isEdit);
  static void closeEditor(const UiContext& context, ProviderContainer& container,
                          const std::string& tabId);
};

}  // namespace pdv
