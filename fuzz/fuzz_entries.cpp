/*
 * Feeds raw bytes to the terminal's readers and aborts the process when a promise about them is
 * broken. An entry cuts and parses its input, returns quietly when the shape does not fit, and
 * runs the reader inside `refusalsAllowed`, where a refusal ends that step but a logic error
 * escapes. Records, queue items and log entries are also written, read back and compared. The
 * constant tables pair the name on an input's first line with a reader, and the record table
 * serves the rows inside sync frames as well. Nothing here is kept from one call to the next.
 */
#include "fuzz/fuzz_entries.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <boost/json/serialize.hpp>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "base/time/virtual_time.h"
#include "core/exceptions/app_exception.h"
#include "core/exceptions/auth_exception.h"
#include "core/logging/log_entry_repository.h"
#include "core/models/auth/login_result.h"
#include "core/models/auth/tenant_page.h"
#include "core/models/auth/token_pair.h"
#include "core/models/courier_service/courier_board.h"
#include "core/models/courier_service/courier_position.h"
#include "core/models/courier_service/route_plan.h"
#include "core/models/courier_service/route_suggestion.h"
#include "core/models/courier_service/settlement_preview.h"
#include "core/models/courier_service/shift_summary.h"
#include "core/models/courier_service/courier_pairing.h"
#include "core/models/courier_service/courier_route.h"
#include "core/models/courier_service/courier_settlement.h"
#include "core/models/courier_service/courier_shift_view.h"
#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"
#include "core/models/printer/bluetooth_printer_config.h"
#include "core/models/printer/bluetooth_printer_model.h"
#include "core/models/printer/printer_config_load.h"
#include "core/models/settings/settings_model.h"
#include "core/repositories/bluetooth_printer_repository.h"
#include "core/repositories/settings_repository.h"
#include "core/store/preference_keys.h"
#include "core/store/preferences_service.h"
#include "core/store/preferences_store.h"
#include "core/sync/inbox_conversation_event.h"
#include "core/sync/legacy_address_ids.h"
#include "core/sync/parse_json_list.h"
#include "core/sync/print_job_event.h"
#include "core/sync/queue/file_queue_store.h"
#include "core/sync/queue/queue_index_entry.h"
#include "core/sync/rpc_result.h"
#include "core/sync/server_time_tracker.h"
#include "core/sync/sync_event.h"
#include "core/sync/sync_handlers.h"
#include "core/utils/readable_error_message.h"

namespace pdv::fuzz {

// Aborts instead of throwing, so no `refusalsAllowed` or catch block further up can take a broken
// promise for a refusal.
void broken(std::string_view what, std::string_view detail) {
  // A string_view need not end in a zero byte, so the precision bounds what is printed. Printing
  // still stops early at a zero byte inside the text.
  std::fprintf(stderr, "fuzz: %.*s\n%.*s\n", static_cast<int>(what.size()), what.data(),
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

// Turns only the JSON format error into none; another exception passes through to the caller.
// Valid JSON that is not an object, such as `[1]`, also gives none.
std::optional<boost::json::object> objectOf(std::string_view text) {
  try {
    boost::json::value value = parseJsonText(text);
    if (value.is_object()) {
      return std::move(value.get_object());
    }
  } catch (const JsonFormatError&) {
  }
  return std::nullopt;
}

// Cuts at the first line feed alone: "board\n{}\n" gives the kind "board" and the body "{}\n".
// Both parts are views into `input`, so they must not outlive its bytes, and either may be empty.
std::optional<KindAndBody> kindAndBody(std::string_view input) {
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) {
    return std::nullopt;
  }
  return KindAndBody{input.substr(0, newline), input.substr(newline + 1)};
}

// The same JSON, but for reals a few units apart in their last place:
// Boost.JSON 1.81 parses some long numbers (many digits, large exponents)
// to a neighbour of the nearest double, so a written real may come back one
// step away. Everything else must be equal.
bool sameJson(const boost::json::value& a, const boost::json::value& b) {
  if (a.is_double() && b.is_double()) {
    const double x = a.get_double();
    const double y = b.get_double();
    // The bound is relative to the larger magnitude: around 1000 two reals may differ by up to
    // 1e-11. Zero therefore matches nothing but a zero. The plain equality comes first because
    // equal infinities would subtract to NaN and fail the second test.
    return x == y || std::fabs(x - y) <= 1e-14 * std::max(std::fabs(x), std::fabs(y));
  }
  // Tells an integer from a real: 1 against 1.0 is a difference here, even though the values are
  // equal.
  if (a.kind() != b.kind()) {
    return false;
  }
  if (a.is_array()) {
    const auto& l = a.get_array();
    const auto& r = b.get_array();
    // The sizes are compared first because this form of std::equal trusts the second range to be
    // as long as the first.
    return l.size() == r.size() && std::equal(l.begin(), l.end(), r.begin(), sameJson);
  }
  if (a.is_object()) {
    const auto& l = a.get_object();
    const auto& r = b.get_object();
    // Equal sizes also keep `j` inside `r` in the loop below, which tests only `i` for the end.
    if (l.size() != r.size()) {
      return false;
    }
    // Members are compared in pairs by position, so order counts: {"a":1,"b":2} and {"b":2,"a":1}
    // are not the same. A writer that reorders its keys fails the round trip.
    for (auto i = l.begin(), j = r.begin(); i != l.end(); ++i, ++j) {
      if (i->key() != j->key() || !sameJson(i->value(), j->value())) {
        return false;
      }
    }
    return true;
  }
  // Left here are null, booleans, strings and integers of one kind, which must match exactly.
  return a == b;
}

// Identical texts are accepted without parsing. Otherwise both are parsed, and a text that is not
// JSON throws instead of giving false.
bool sameJsonText(const std::string& a, const std::string& b) {
  return a == b || sameJson(parseJsonText(a), parseJsonText(b));
}

namespace {

// Runs `read`; a refusal that names its reason is the reader doing its job.
// Logic errors and the like are not refusals and escape to the caller.
template <class F>
void refusalsAllowed(F read) {
  // Handlers are tried from top to bottom, so the logic error has to come first: it then escapes
  // even if its type also matches a handler below. An exception matching none of them escapes too.
  try {
    read();
  } catch (const std::logic_error&) {
    throw;
  } catch (const JsonFormatError&) {
  } catch (const AppException&) {
  } catch (const PreferencesFormatError&) {
  } catch (const PreferenceTypeError&) {
  } catch (const std::runtime_error&) {
    // boost::system::system_error from the parser, the queue's own reasons.
  }
}


// What the terminal wrote must read back (`rewrite` reads a written text
// and writes it again), and to the same text.
template <class Rewrite>
void expectStableWriting(std::string_view kind, const std::string& written, Rewrite rewrite) {
  std::string again;
  // Input from outside may be refused, but not a text the terminal wrote itself. Each standard
  // exception, including those `refusalsAllowed` would swallow, is therefore a broken promise at
  // this point.
  try {
    again = rewrite(written);
  } catch (const std::exception& e) {
    broken("a written " + std::string(kind) + " does not read back",
           std::string(e.what()) + "\n" + written);
  }
  // Compares by JSON value with the tolerance of `sameJson`, so both texts must be JSON whenever
  // they are not identical.
  if (!sameJsonText(written, again)) {
    broken("a " + std::string(kind) + " changes when written again", written + "\n" + again);
  }
}

// ---- Records ----

using RecordRoundTrip = std::string (*)(const boost::json::object& json);

// Reads, writes, reads again and writes again.
template <class T, T (*Read)(const boost::json::object&),
          boost::json::object (T::*Write)() const = &T::toJson>
std::string roundTrip(const boost::json::object& json) {
  // This first read works on foreign data and may refuse it; the exception goes to the caller.
  // From the next statement on, a refusal aborts.
  const std::string first = toJsonText((Read(json).*Write)());
  expectStableWriting("record", first, [](const std::string& text) {
    // Starts again from the text, not from the object in memory, so that serializing and parsing
    // are part of the round trip.
    const std::optional<boost::json::object> written = objectOf(text);
    if (!written) {
      broken("a written record is not a JSON object", text);
    }
    return toJsonText((Read(*written).*Write)());
  });
  // The first writing is returned so that the function can also serve as the row reader of a list;
  // the direct callers drop it.
  return first;
}

// The order as the server sends it: read, then kept in its stored form.
std::string orderFromWire(const boost::json::object& json) {
  // An order has two readers, one for the wire form and one for the stored form. The wire form is
  // read once and turned into the stored form, and the round trip then runs on the stored form
  // alone.
  const OrderModel order = OrderModel::fromWireJson(json);
  return roundTrip<OrderModel, &OrderModel::fromJson>(order.toJson());
}

// One row of the table below. The name is matched exactly, and `run` does the whole round trip,
// throwing when the record is refused and aborting when the writing is not stable.
struct RecordEntry {
  std::string_view name;
  RecordRoundTrip run;
};

// The server rows of every synced resource (under its wire key, read the way
// its sync handler reads them), then the local documents.
constexpr std::array kRecords{
    RecordEntry{"tenants", &roundTrip<TenantModel, &TenantModel::fromJson>},
    RecordEntry{"stores", &roundTrip<StoreModel, &StoreModel::fromJson>},
    RecordEntry{"users", &roundTrip<UserModel, &UserModel::fromJson>},
    RecordEntry{"groups", &roundTrip<GroupModel, &GroupModel::fromJson>},
    RecordEntry{"permissions", &roundTrip<PermissionModel, &PermissionModel::fromJson>},
    RecordEntry{"taxations", &roundTrip<TaxProfileModel, &TaxProfileModel::fromJson>},
    RecordEntry{"categories", &roundTrip<CategoryModel, &CategoryModel::fromJson>},
    RecordEntry{"grids", &roundTrip<GridModel, &GridModel::fromJson>},
    RecordEntry{"ingredients", &roundTrip<IngredientModel, &IngredientModel::fromJson>},
    RecordEntry{"schedule-groups", &roundTrip<ScheduleGroupModel, &ScheduleGroupModel::fromJson>},
    RecordEntry{"complements", &roundTrip<ComplementModel, &ComplementModel::fromJson>},
    RecordEntry{"dividers", &roundTrip<DividerModel, &DividerModel::fromJson>},
    RecordEntry{"combos", &roundTrip<ComboModel, &ComboModel::fromJson>},
    RecordEntry{"products", &roundTrip<ProductModel, &ProductModel::fromJson>},
    RecordEntry{"customers", &roundTrip<CustomerModel, &CustomerModel::fromJson>},
    RecordEntry{"freights", &roundTrip<FreightModel, &FreightModel::fromJson>},
    RecordEntry{"payments", &roundTrip<PaymentModel, &PaymentModel::fromJson>},
    RecordEntry{"campaigns", &roundTrip<CampaignModel, &CampaignModel::fromJson>},
    RecordEntry{"tables", &roundTrip<TableModel, &TableModel::fromJson>},
    RecordEntry{"couriers", &roundTrip<CourierModel, &CourierModel::fromJson>},
    RecordEntry{"cashier-movements",
                &roundTrip<CashierMovementModel, &CashierMovementModel::fromJson>},
    RecordEntry{"cashiers", &roundTrip<CashierModel, &CashierModel::fromJson>},
    RecordEntry{"orders", &orderFromWire},
    RecordEntry{"kitchen-tickets", &roundTrip<KitchenTicketModel, &KitchenTicketModel::fromJson>},
    RecordEntry{"fiscal-documents",
                &roundTrip<FiscalDocumentModel, &FiscalDocumentModel::fromJson>},
    RecordEntry{"notifications", &roundTrip<NotificationModel, &NotificationModel::fromJson>},
    // Local documents: the stored order of the snapshot files, the
    // order-screen settings, the shared printer file, the Bluetooth printer
    // keys.
    RecordEntry{"stored-order", &roundTrip<OrderModel, &OrderModel::fromJson>},
    RecordEntry{"settings", &roundTrip<SettingsModel, &SettingsModel::fromJson>},
    RecordEntry{"printer-config", &roundTrip<PrinterConfig, &PrinterConfig::fromJson>},
    RecordEntry{"bt-printer-config",
                &roundTrip<BluetoothPrinterConfig, &BluetoothPrinterConfig::fromJson>},
    RecordEntry{"bt-printer-device",
                &roundTrip<BluetoothPrinterModel, &BluetoothPrinterModel::fromJson>},
};

// Returns a pointer into the constant table, valid for the whole run, or null for an unknown name.
// What null means is up to the caller: the entries skip the input, while `roundTripRecord` aborts.
const RecordEntry* recordEntry(std::string_view name) {
  for (const RecordEntry& entry : kRecords) {
    if (entry.name == name) {
      return &entry;
    }
  }
  return nullptr;
}

// ---- Frames ----

void readPush(ResourceType resource, const boost::json::object& object) {
  // The resources named in the cases are only read, with no writing to compare. Those in the
  // default branch go through the full round trip of the record table.
  switch (resource) {
    case ResourceType::inbox:
      (void)InboxConversationEvent::fromJson(object);
      break;
    case ResourceType::prints:
      (void)PrintJobEvent::fromWire(object);
      break;
    case ResourceType::courierShifts:
      (void)CourierShiftView::fromJson(object);
      break;
    case ResourceType::courierRoutes:
      (void)CourierRoute::fromJson(object);
      break;
    case ResourceType::courierPairings:
      (void)CourierPairing::fromJson(object);
      break;
    case ResourceType::courierSettlements:
      (void)CourierSettlement::fromJson(object);
      break;
    default:
      // A resource whose key is not in the table is passed over without a report.
      if (const RecordEntry* entry = recordEntry(resource.jsonKey())) {
        (void)entry->run(object);
      }
      break;
  }
}

// Follows a frame from its type to its rows. A refusal before the rows ends the whole frame,
// because it is caught in `readSyncFrame`; from the rows on, each step has a scope of its own.
void readFrameValue(const boost::json::object& frame) {
  const auto* typeValue = frame.if_contains("type");
  std::optional<EventType> type;
  // A missing type, a type that is not a string and an unknown name all leave `type` empty, and
  // the frame is dropped below.
  if (typeValue != nullptr && typeValue->is_string()) {
    type = EventType::fromString(typeValue->get_string());
  }
  if (!type) {
    return;
  }
  // A reply to a call is read by its own type and must leave before `SyncEvent` is given the
  // frame.
  if (*type == EventType::rpc) {
    const RpcResult result = RpcResult::fromReply(frame);
    (void)toJsonText(result.data);
    return;
  }
  const SyncEvent event = SyncEvent::fromJson(frame);
  if (event.timestamp) {
    // The client learns the server's clock from every stamped frame.
    const VirtualTime device;
    // A new tracker for each frame, so what one frame teaches about the clock cannot affect the
    // next.
    ServerTimeTracker tracker(device);
    tracker.learn(*event.timestamp, tracker.read());
    (void)tracker.now();
    (void)tracker.deviceClockJump();
  }
  (void)event.toString();
  (void)event.toJsonString();
  if (event.message) {
    (void)readableErrorMessage(*event.message);
  }
  // These tests guard the dereferences below: the rows are reached only when the event is sync
  // data and has both a resource and data.
  if (!event.isSyncData() || !event.resource || !event.data) {
    return;
  }
  // Each row on its own, the way the pushes are republished one by one.
  for (const boost::json::object* object : pushObjectsOf(*event.data)) {
    // One scope per row: if the second of three rows is refused, the third is still read.
    refusalsAllowed([&] { readPush(*event.resource, *object); });
  }
  // The handlers take a list whole or not at all.
  if (event.data->is_array()) {
    // Rows that arrived as an array are read a second time here, now as one list in a single
    // scope. Data that is one object skips this step.
    if (const RecordEntry* entry = recordEntry(event.resource->jsonKey())) {
      refusalsAllowed([&] { (void)parseJsonList(entry->run, event.data->get_array()); });
    }
  }
}

// ---- Preferences ----

void readPreferenceValues(const std::shared_ptr<PreferencesStore>& store) {
  // Each key is asked for as a string, a boolean and an integer, whatever it holds. The three
  // calls have separate scopes, so a refusal of the wrong type does not hide the next getter.
  for (const std::string& key : store->keys()) {
    refusalsAllowed([&] { (void)store->getString(key); });
    refusalsAllowed([&] { (void)store->getBool(key); });
    refusalsAllowed([&] { (void)store->getInt(key); });
  }
  PreferencesService service(store);
  refusalsAllowed([&] { (void)service.getUserData(); });
  refusalsAllowed([&] { (void)service.getLastLoginAt(); });
  // Per-tenant values are asked for one fixed tenant, here and for the sync cursor; keys of other
  // tenants are met only by the loop above.
  refusalsAllowed([&] { (void)service.getLastConnectionActivityAt("t1"); });
  refusalsAllowed([&] { (void)service.getSyncCursor("t1", "orders"); });
  refusalsAllowed([&] { (void)service.getAskToPrintAfterOrder(); });
  refusalsAllowed([&] { (void)service.getFiscalNextNumber(); });
  refusalsAllowed([&] { (void)service.getFiscalSerie(); });
  refusalsAllowed([&] { (void)service.getPrintPromptModeRaw(); });
  refusalsAllowed([&] { (void)service.getActiveStoreId(); });
  const VirtualTime clock;
  refusalsAllowed([&] { (void)SettingsRepository(store, clock).getSettings(); });
  const BluetoothPrinterRepository printers(store);
  refusalsAllowed([&] { (void)printers.getConfig(); });
  refusalsAllowed([&] { (void)printers.getDevice(); });
}

// ---- Courier service and sign-in answers ----

template <class T>
void readAnswerRecord(const boost::json::object& item) {
  (void)T::fromJson(item);
}

// Unlike a record entry, `read` returns nothing: an answer is read and dropped, and no writing is
// checked.
struct AnswerEntry {
  std::string_view name;
  void (*read)(const boost::json::object& json);
};

constexpr std::array kCourierAnswers{
    AnswerEntry{"board", &readAnswerRecord<CourierBoard>},
    AnswerEntry{"position", &readAnswerRecord<CourierPosition>},
    AnswerEntry{"pairing", &readAnswerRecord<CourierPairing>},
    AnswerEntry{"route", &readAnswerRecord<CourierRoute>},
    AnswerEntry{"route-plan", &readAnswerRecord<RoutePlan>},
    AnswerEntry{"route-suggestion", &readAnswerRecord<RouteSuggestion>},
    AnswerEntry{"shift-summary", &readAnswerRecord<ShiftSummary>},
    AnswerEntry{"settlement-preview", &readAnswerRecord<SettlementPreview>},
};

// Gives the page reader, which takes a second argument, the signature the table needs.
void readTenantPage(const boost::json::object& json) {
  (void)TenantPage::fromJson(json, 1);
}

// The kind "error" is absent because `readAuthReply` handles it before looking here: its body is
// passed on as raw text, not as a JSON object.
constexpr std::array kAuthReplies{
    AnswerEntry{"login", &readAnswerRecord<LoginResult>},
    AnswerEntry{"tokens", &readAnswerRecord<TokenPair>},
    AnswerEntry{"tenants", &readTenantPage},
};

}  // namespace

// Opens the file-local template to other sources through a std::function.
void allowingRefusals(const std::function<void()>& read) {
  refusalsAllowed(read);
}

// Differs from `readRecord` in two ways: an unknown kind aborts, since the name comes from the
// calling code and not from the input, and a refusal reaches the caller. Wrap the call in
// `allowingRefusals` where refusals are expected.
void roundTripRecord(std::string_view kind, const boost::json::object& json) {
  const RecordEntry* entry = recordEntry(kind);
  if (entry == nullptr) {
    broken("no record reader named", kind);
  }
  (void)entry->run(json);
}

void readRecord(std::string_view input) {
  const std::size_t newline = input.find('\n');
  if (newline == std::string_view::npos) {
    return;
  }
  // The name is looked up before the JSON is parsed, so an input with an unknown name costs no
  // parse.
  const RecordEntry* entry = recordEntry(input.substr(0, newline));
  if (entry == nullptr) {
    return;
  }
  const std::optional<boost::json::object> json = objectOf(input.substr(newline + 1));
  if (!json) {
    return;
  }
  refusalsAllowed([&] { (void)entry->run(*json); });
}

void readSyncFrame(std::string_view input) {
  // Binary frames must be UTF-8; text frames are by the WebSocket's rules.
  if (g_utf8_validate(input.data(), static_cast<gssize>(input.size()), nullptr) == FALSE) {
    return;
  }
  const std::optional<boost::json::object> frame = objectOf(input);
  if (!frame) {
    return;
  }
  refusalsAllowed([&] { readFrameValue(*frame); });
}

void readPreferences(std::string_view input) {
  std::shared_ptr<PreferencesStore> store;
  // The store is declared outside the lambda so that it survives the scope; it stays null when the
  // text is refused, and the test below then skips the values.
  refusalsAllowed([&] { store = PreferencesStore::fromText(input); });
  if (store) {
    readPreferenceValues(store);
  }
}

void readQueueItem(std::string_view input) {
  // One scope covers all the steps, so a refusal at one of them skips the rest of the item.
  refusalsAllowed([&] {
    SyncQueueItem item = FileQueueStore::decodeItem(input);
    // Its file must stay inside its tenant's folder of the queue.
    const std::filesystem::path relative =
        std::filesystem::path(item.tenantId) / FileQueueStore::fileNameFor(item);
    int parts = 0;
    // Counts the path's components. Tenant "t1" with file "f" gives two and passes, tenant "a/b"
    // gives three, and an empty tenant leaves one.
    for (const auto& part : relative) {
      ++parts;
      if (part == "." || part == ".." || part.empty()) {
        // A negative count can never equal two, so a dot component is reported below however many
        // parts follow it.
        parts = -1;
        break;
      }
    }
    // The count alone is not enough: "/x" splits into "/" and "x", which is also two, and joining
    // a path with an absolute one discards the tenant in front of it.
    if (relative.is_absolute() || parts != 2) {
      broken("a queue item's file leaves its folder", relative.string());
    }
    (void)QueueIndexEntry::fromItem(item, "queue.json");
    expectStableWriting("queue item", boost::json::serialize(item.toJson()),
                        [](const std::string& text) {
                          return boost::json::serialize(FileQueueStore::decodeItem(text).toJson());
                        });
    // What the queue pass does before it pushes the item.
    const std::optional<ResourceType> resource = ResourceType::fromJsonKey(item.resource);
    // `data` is itself JSON text inside the item. If it is not an object, or the resource is
    // unknown, the push step is left out without a report.
    const std::optional<boost::json::object> record = objectOf(item.data);
    if (resource && record) {
      // The address ids are rewritten in place, and `record` is const, so the work is done on a
      // copy that is then moved into the push.
      boost::json::object copy = *record;
      canonicalizeAddressIds(*resource, copy);
      (void)SyncEvent::syncPush(std::move(copy), item.eventId, *resource).toJsonString();
    }
  });
}

void readCourierAnswer(std::string_view input) {
  const std::optional<KindAndBody> parts = kindAndBody(input);
  if (!parts) {
    return;
  }
  const auto entry = std::find_if(kCourierAnswers.begin(), kCourierAnswers.end(),
                                  [&](const AnswerEntry& e) { return e.name == parts->kind; });
  const std::optional<boost::json::object> answer = objectOf(parts->body);
  if (entry == kCourierAnswers.end() || !answer) {
    return;
  }
  const auto* items = answer->if_contains("items");
  // The order matters: each test makes the next one valid, and calling front() on an empty array
  // would be undefined.
  if (items == nullptr || !items->is_array() || items->get_array().empty() ||
      !items->get_array().front().is_object()) {
    return;
  }
  refusalsAllowed([&] { entry->read(items->get_array().front().get_object()); });
}

void readAuthReply(std::string_view input) {
  const std::optional<KindAndBody> parts = kindAndBody(input);
  if (!parts) {
    return;
  }
  if (parts->kind == "error") {
    refusalsAllowed([&] { (void)AuthException::serverMessageFromBody(std::string(parts->body)); });
    return;
  }
  const auto entry = std::find_if(kAuthReplies.begin(), kAuthReplies.end(),
                                  [&](const AnswerEntry& e) { return e.name == parts->kind; });
  const std::optional<boost::json::object> reply = objectOf(parts->body);
  if (entry == kAuthReplies.end() || !reply) {
    return;
  }
  // A sign-in reply is the whole object; there is no "items" list to unwrap as in the courier
  // answers.
  refusalsAllowed([&] { entry->read(*reply); });
}

void readLogLines(std::string_view input) {
  std::size_t start = 0;
  // `start` may equal the size: "a\n" gives the line "a" and then an empty last line, and an empty
  // input gives one empty line. Both find and substr accept that position.
  while (start <= input.size()) {
    const std::size_t end = input.find('\n', start);
    const std::string_view line =
        input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    // Each line has its own scope, so a refused line does not stop the ones after it.
    refusalsAllowed([&] {
      const std::optional<LogEntry> entry = logEntryFromLine(line);
      if (!entry) {
        return;
      }
      // The input line is not compared, since a foreign line may be spelled differently from the
      // terminal's own. The first writing is the reference, and the second must equal it byte for
      // byte.
      const std::string written = logEntryLine(*entry);
      const std::optional<LogEntry> again = logEntryFromLine(written);
      if (!again) {
        broken("a written log entry does not read back", written);
      }
      if (logEntryLine(*again) != written) {
        broken("a log entry changes when written again", written + "\n" + logEntryLine(*again));
      }
    });
    // The last line has no line feed behind it; without this exit, end + 1 would wrap round to
    // zero and the loop would start over.
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
}

}  // namespace pdv::fuzz
