/*
 * Stands in for the screen and the outside services while a test drives the order workflow. The
 * workflow calls a port, a recording fake adds what it was asked to its lists, and the answer
 * comes from public fields; the test fills those fields first and reads the lists afterwards.
 * RecordingPorts owns the fakes that are bound to providers and turns them into overrides, so the
 * workflow and the test look at the same objects. Nothing here locks, so the lists rely on calls
 * arriving one at a time.
 */
#pragma once
// Recording fakes of the order workflow's ports. Each records what it was
// asked, in order, and answers from fields a test sets beforehand (scripted
// answers are consumed front first; when none is left the default answers).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "pdv/workflow/ports/cash_register_port.h"
#include "pdv/workflow/ports/courier_board_port.h"
#include "pdv/workflow/ports/dialog_port.h"
#include "pdv/workflow/ports/fiscal_port.h"
#include "pdv/workflow/ports/inbox_port.h"
#include "pdv/workflow/ports/navigation_port.h"
#include "pdv/workflow/ports/operator_session_port.h"
#include "pdv/workflow/ports/order_status_port.h"
#include "pdv/workflow/ports/print_port.h"
#include "pdv/workflow/ports/toast_port.h"
#include "pdv/workflow/ports/ui_context.h"

namespace pdv::testing {

struct FakeUiContext : UiContext {
  // Set to false to play a screen that has gone away. mounted() reads it afresh on each call, so
  // it can change in the middle of a workflow, for example from RecordingDialogs::onCall.
  bool shown = true;
  std::optional<std::string> tabId;

  explicit FakeUiContext(std::optional<std::string> tab = {}) : tabId(std::move(tab)) {}
  bool mounted() const override { return shown; }
  std::optional<std::string> orderTabId() const override { return tabId; }
};

struct Toast {
  std::string kind;  // "success", "warning" or "error"
  std::string message;
  // Compares kind and text together, so a test can match a whole list of toasts, order included,
  // with one ==.
  friend bool operator==(const Toast&, const Toast&) = default;
};

struct RecordingToasts : ToastPort {
  std::vector<Toast> toasts;

  void success(const std::string& message) override { toasts.push_back({"success", message}); }
  void warning(const std::string& message) override { toasts.push_back({"warning", message}); }
  void error(const std::string& message) override { toasts.push_back({"error", message}); }

  // Gives the texts alone, in the order shown: success("a") then error("b") gives {"a", "b"}. A
  // check that cares about the kind has to read toasts itself.
  std::vector<std::string> messages() const {
    std::vector<std::string> out;
    for (const Toast& toast : toasts) {
      out.push_back(toast.message);
    }
    return out;
  }
};

struct RecordingNavigation : NavigationPort {
  std::vector<std::string> locations;
  void go(const std::string& location) override { locations.push_back(location); }
};

// What a dialog was asked, as one line per call: the call's name, then its
// main argument ("confirm:<title>", "pin:<key>", "print:<order id>", …).
struct RecordingDialogs : DialogPort {
  std::vector<std::string> calls;
  // The full requests, where calls keeps just the title. An entry is added after onCall has run,
  // so the hook finds the current call in calls but not yet here.
  std::vector<ConfirmRequest> confirms;
  std::vector<std::set<std::string>> printedItemIds;
  std::vector<FiscalEmissionMode> emissionModes;
  std::vector<std::pair<FiscalEmissionMode, std::set<std::string>>> notesDialogs;

  // An empty optional in the queue is an answer of its own, not a missing one: with {false,
  // nullopt} the first confirm gives false, the second gives nothing, and the third, with the
  // queue used up, gives true.
  std::deque<std::optional<bool>> confirmAnswers;       // default: true
  std::deque<bool> pinAnswers;                          // default: false
  std::deque<bool> infoAnswers;                         // default: false
  std::deque<std::optional<bool>> cancellationAnswers;  // default: nothing
  // Default: the eligible ids as given.
  std::deque<std::optional<std::set<std::string>>> notesAnswers;
  // Runs inside each call before it answers (e.g. to leave the screen).
  std::function<void(const std::string& call)> onCall;
  // When set, answers the PIN dialog instead of pinAnswers (e.g. by checking
  // a typed PIN with the server).
  std::function<Task<bool>(std::string message, std::string permissionKey)> pinHandler;

  Task<std::optional<bool>> confirm(UiContextRef, ConfirmRequest request) override {
    record("confirm:" + request.title);
    // The title has to be read before this move, which leaves the request's contents unspecified.
    confirms.push_back(std::move(request));
    co_return take(confirmAnswers, std::optional<bool>(true));
  }
  // Not a coroutine, unlike the other dialogs: it passes on the handler's own task, or wraps a
  // scripted answer with ready(). Recording and onCall therefore happen during the call itself,
  // whether or not the task is awaited.
  Task<bool> pinConfirmation(UiContextRef, std::string message,
                             std::string permissionKey) override {
    record("pin:" + permissionKey);
    // Scripted answers stay queued while a handler is set, so clearing the handler later resumes
    // with the first unused one.
    if (pinHandler) {
      return pinHandler(std::move(message), std::move(permissionKey));
    }
    return ready(take(pinAnswers, false));
  }
  Task<void> maybePromptAndPrint(UiContextRef, OrderModel order,
                                 std::set<std::string> newItemIds) override {
    record("print:" + order.id);
    // An empty set is recorded too, which keeps these entries in step with the "print:" lines in
    // calls.
    printedItemIds.push_back(std::move(newItemIds));
    co_return;
  }
  Task<void> fiscalEmission(UiContextRef, FiscalEmissionMode mode, OrderModel order) override {
    record("emit:" + order.id);
    emissionModes.push_back(mode);
    co_return;
  }
  Task<bool> fiscalEmissionInfo(UiContextRef, FiscalDocumentModel, OrderModel order) override {
    record("info:" + order.id);
    co_return take(infoAnswers, false);
  }
  Task<std::optional<bool>> cancellationReason(UiContextRef, OrderModel order) override {
    record("cancel:" + order.id);
    co_return take(cancellationAnswers, std::optional<bool>());
  }
  Task<std::optional<std::set<std::string>>> deliveredNotes(
      UiContextRef, FiscalEmissionMode mode, std::vector<OrderModel>,
      std::set<std::string> eligibleIds) override {
    record("notes");
    // Copied rather than moved, because the same set is the default answer below. With eligible
    // ids {"a", "b"} and nothing scripted, both come back; a scripted nullopt gives no set at all,
    // and a scripted empty set gives a set without ids.
    notesDialogs.emplace_back(mode, eligibleIds);
    co_return take(notesAnswers, std::optional<std::set<std::string>>(eligibleIds));
  }

 private:
  // The line is stored before the hook runs, so the hook finds its own call at calls.back(). If
  // the hook throws, the call stays recorded and its scripted answer is not consumed.
  void record(std::string call) {
    calls.push_back(call);
    if (onCall) {
      onCall(call);
    }
  }
  // Uses each answer once, moving the front one out before pop_front destroys it. The fallback
  // applies only while the queue is empty, so a test can script the first few calls and leave the
  // rest to the default.
  template <class T>
  static T take(std::deque<T>& answers, T fallback) {
    if (answers.empty()) {
      return fallback;
    }
    T answer = std::move(answers.front());
    answers.pop_front();
    return answer;
  }
};

struct PrintOrderCall {
  std::string orderId;
  std::vector<PrintType> types;
  std::set<std::string> newItemIds;
};

struct RecordingPrinter : PrintPort {
  std::vector<PrintOrderCall> orderCalls;
  std::vector<std::pair<std::vector<std::string>, std::string>> tableCalls;  // order ids, table id
  // These results are plain values, not queues: each call gets the current one until the test
  // changes it.
  PrintDispatchResult orderResult = PrintDispatchResult::sent;
  TablePrintResult tableResult = TablePrintResult::sent;

  Task<PrintDispatchResult> printOrder(OrderModel order, std::vector<PrintType> types,
                                       std::set<std::string> newItemIds) override {
    // Keeps only the order's id, so a later check cannot see what the order held when it was
    // printed.
    orderCalls.push_back({order.id, std::move(types), std::move(newItemIds)});
    co_return orderResult;
  }
  Task<TablePrintResult> printTable(std::vector<OrderModel> orders, TableModel table) override {
    // The ids keep the order in which they were passed: orders "o1" and "o2" at table "t1" are
    // recorded as ({"o1", "o2"}, "t1").
    std::vector<std::string> ids;
    for (const OrderModel& order : orders) {
      ids.push_back(order.id);
    }
    tableCalls.emplace_back(std::move(ids), table.id);
    co_return tableResult;
  }
};

struct RecordingFiscal : FiscalPort {
  // The lookups and cancelNfce do not consult this switch; they answer from their own fields
  // whether it is on or off.
  bool enabled = false;
  FiscalEmissionMode mode = FiscalEmissionMode::confirm;
  std::map<std::string, FiscalDocumentModel> notes;              // by order id
  std::map<std::string, FiscalDocumentModel> refusals;           // by order id
  std::deque<FiscalCancellationResult> cancelResults;            // default: cancelled, no document
  std::vector<std::pair<std::string, std::string>> cancelCalls;  // order id, justification

  bool fiscalEnabled() override { return enabled; }
  Task<FiscalEmissionMode> emissionMode() override { co_return mode; }
  // Hands out a copy, so editing the result leaves the map as the test set it. An order without an
  // entry gives nothing.
  std::optional<FiscalDocumentModel> currentNote(const std::string& orderId) override {
    auto it = notes.find(orderId);
    return it == notes.end() ? std::nullopt : std::optional(it->second);
  }
  std::optional<FiscalDocumentModel> pendingRefusal(const std::string& orderId) override {
    auto it = refusals.find(orderId);
    return it == refusals.end() ? std::nullopt : std::optional(it->second);
  }
  // Records the call, then picks the result, and leaves notes untouched: a test that expects the
  // cancelled note to vanish from currentNote has to erase it itself.
  Task<FiscalCancellationResult> cancelNfce(OrderModel order, std::string justification) override {
    cancelCalls.emplace_back(order.id, std::move(justification));
    if (cancelResults.empty()) {
      co_return FiscalCancellationResult{FiscalCancellationStatus::cancelled, {}, {}};
    }
    FiscalCancellationResult result = std::move(cancelResults.front());
    cancelResults.pop_front();
    co_return result;
  }
};

struct RecordingCashRegister : CashRegisterPort {
  bool enabled = false;
  std::optional<CashierModel> open;  // what loadOpenCashier finds
  // Empty until loadOpenCashier runs or a test fills it, so the state before loading can be played
  // as well.
  std::optional<CashierModel> current;
  std::vector<std::pair<std::string, std::string>> loads;  // store id, user id

  Task<bool> cashierEnabled() override { co_return enabled; }
  Task<void> loadOpenCashier(std::string storeId, std::string userId) override {
    loads.emplace_back(std::move(storeId), std::move(userId));
    // Copies an empty value too, so loading when open is unset clears an earlier cashier. Neither
    // the ids passed in nor enabled affects the result.
    current = open;
    co_return;
  }
  std::optional<CashierModel> currentCashier() const override { return current; }
};

struct FakeCourierBoard : CourierBoardPort {
  CourierBoardState state;
  // Returns a copy, so a later change to state shows up only at the next call.
  CourierBoardState board() const override { return state; }
};

struct RecordingOrderStatus : OrderStatusPort {
  // Two lists tell which of the two methods was called, but not how calls to one interleave with
  // calls to the other.
  std::vector<std::pair<std::string, std::string>> notified;  // id, status
  std::vector<std::pair<std::string, std::string>> changed;   // id, status
  int plays = 0;

  void notifyStatusChange(const std::string& orderId, const std::string& status) override {
    notified.emplace_back(orderId, status);
  }
  void onOrderStatusChanged(const std::string& orderId, const std::string& status) override {
    changed.emplace_back(orderId, status);
  }
  void playOnce() override { ++plays; }
};

struct RecordingInbox : InboxPort {
  std::vector<std::pair<std::string, std::string>> links;  // conversation id, order id
  std::vector<std::string> invalidated;
  bool linkAnswer = true;
  bool linkFails = false;

  // The workflow harness keeps the inbox settings on.
  bool enabled() const override { return true; }
  Task<bool> linkOrder(std::string conversationId, std::string orderId) override {
    // Recorded ahead of the possible throw, so a failed attempt still appears in links.
    links.emplace_back(std::move(conversationId), std::move(orderId));
    if (linkFails) {
      // Thrown inside a coroutine body, so it goes to the task's promise rather than straight out
      // of the call.
      throw std::runtime_error("inbox unavailable");
    }
    co_return linkAnswer;
  }
  void invalidateCustomerSummary(const std::string& customerId) override {
    invalidated.push_back(customerId);
  }
};

struct FakeOperatorSession : OperatorSessionPort {
  std::optional<AuthUser> user;
  // WorkflowHarness repeats "store-1" for its active store and, with the file queue, "tenant-1"
  // for its tenant; a change here needs the same change there to keep them matching.
  OperatorIdentity who{"user-1", "Ana", "tenant-1", "store-1", "company-1"};

  // Copies who into user once. Later edits to who do not reach user, and clearing user to play a
  // signed-out operator leaves identity() unchanged.
  FakeOperatorSession() {
    AuthUser signedIn;
    signedIn.id = who.userId;
    signedIn.name = who.userName;
    signedIn.tenant.id = who.tenantId;
    user = signedIn;
  }
  std::optional<AuthUser> currentUser() const override { return user; }
  OperatorIdentity identity() const override { return who; }
};

// Every port at once, with the overrides that bind them.
struct RecordingPorts {
  // Held by concrete type, so a test can reach the recording fields that the port interfaces do
  // not show.
  std::shared_ptr<RecordingToasts> toasts = std::make_shared<RecordingToasts>();
  std::shared_ptr<RecordingNavigation> navigation = std::make_shared<RecordingNavigation>();
  std::shared_ptr<RecordingDialogs> dialogs = std::make_shared<RecordingDialogs>();
  std::shared_ptr<RecordingPrinter> printer = std::make_shared<RecordingPrinter>();
  std::shared_ptr<RecordingFiscal> fiscal = std::make_shared<RecordingFiscal>();
  std::shared_ptr<RecordingCashRegister> cashRegister = std::make_shared<RecordingCashRegister>();
  std::shared_ptr<FakeCourierBoard> couriers = std::make_shared<FakeCourierBoard>();
  std::shared_ptr<RecordingOrderStatus> orderStatus = std::make_shared<RecordingOrderStatus>();
  std::shared_ptr<RecordingInbox> inbox = std::make_shared<RecordingInbox>();
  std::shared_ptr<FakeOperatorSession> session = std::make_shared<FakeOperatorSession>();

  // Converting to the port's type shares ownership of the same fake. Replace a member before
  // calling this, not after: an override already built keeps the earlier object.
  std::vector<Override> overrides() const {
    return {
        overrideWithValue(toastPortProvider, std::shared_ptr<ToastPort>(toasts)),
        overrideWithValue(navigationPortProvider, std::shared_ptr<NavigationPort>(navigation)),
        overrideWithValue(dialogPortProvider, std::shared_ptr<DialogPort>(dialogs)),
        overrideWithValue(printPortProvider, std::shared_ptr<PrintPort>(printer)),
        overrideWithValue(fiscalPortProvider, std::shared_ptr<FiscalPort>(fiscal)),
        overrideWithValue(cashRegisterPortProvider,
                          std::shared_ptr<CashRegisterPort>(cashRegister)),
        overrideWithValue(courierBoardPortProvider, std::shared_ptr<CourierBoardPort>(couriers)),
        overrideWithValue(orderStatusPortProvider, std::shared_ptr<OrderStatusPort>(orderStatus)),
        overrideWithValue(inboxPortProvider, std::shared_ptr<InboxPort>(inbox)),
        overrideWithValue(operatorSessionPortProvider,
                          std::shared_ptr<OperatorSessionPort>(session)),
    };
  }
};

}  // namespace pdv::testing
