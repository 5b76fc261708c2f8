/*
 * Prints in two stages: a renderer turns the order into bytes, then a transport sends them. The
 * print methods pass through startRendering and writeRendered to write(), which hands the job to
 * writes_. An exception derived from std::exception in either stage is logged and comes back as
 * the result error. The default renderer reads settings, style and header data at print time, so a
 * change made between two prints shows in the second.
 */
#include "pdv/printing/bluetooth_printer_service.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>
#include <utility>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/providers/repository_providers.h"
#include "core/repositories/store_repository.h"
#include "core/store/preferences_service.h"
#include "pdv/printing/bluetooth_comanda_notifier.h"
#include "pdv/printing/print_payloads.h"
#include "pdv/session/session_providers.h"

namespace pdv {

namespace {

namespace json = boost::json;

// Nothing goes out: there is no Bluetooth transport on this system. The
// byte count shows in the log that the ticket was rendered all the same.
BluetoothTransport noBluetoothTransport(std::shared_ptr<spdlog::logger> logger) {
  // The lambda holds its own share of the logger and so does not depend on the service. It answers
  // error because no ticket reached a printer.
  return [logger = std::move(logger)](const Bytes& bytes) {
    logger->info("BT write of {} bytes not sent: no Bluetooth transport on this system",
                 bytes.size());
    return ready(BluetoothPrintResult::error);
  };
}

// A header source that cannot be read (no session, a container going away)
// leaves its part of the header out instead of failing the ticket, as the
// print client's payloads do.
template <typename F>
auto bluetoothHeaderSource(F&& read, decltype(read()) fallback) -> decltype(read()) {
  // The fallback's type follows from what read returns, which lets a caller pass std::nullopt for
  // an optional text.
  try {
    return read();
  } catch (const std::exception& error) {
    createLogger("BluetoothPrinter")->debug("Ticket header source unavailable: {}", error.what());
    return fallback;
  }
}

ReceiptHeader bluetoothTicketHeader(Ref& ref, const OrderModel& order) {
  // Each source has its own wrapper, so a failed read of one still leaves the others in the
  // header. A store missing from the list gives nullopt, just as a failed read does.
  const std::optional<std::string> storeEntryName = bluetoothHeaderSource(
      [&]() -> std::optional<std::string> {
        for (const AuthStore& entry : ref.read(userStoresProvider)) {
          if (entry.id == order.storeId) {
            return entry.name;
          }
        }
        return std::nullopt;
      },
      std::nullopt);
  const std::optional<std::string> userName = bluetoothHeaderSource(
      [&]() -> std::optional<std::string> {
        const std::optional<AuthUser> user = ref.read(currentUserProvider);
        return user ? std::optional<std::string>(user->name) : std::nullopt;
      },
      std::nullopt);
  const StoreRepository::Ptr store = bluetoothHeaderSource(
      [&] { return ref.read(storeRepositoryProvider)->getById(order.storeId); },
      StoreRepository::Ptr());
  // The store goes in as a raw pointer, null when it was not found; the local shared pointer keeps
  // it alive during the call.
  return receiptHeaderFor(storeEntryName, store.get(), userName);
}

// Every copy of an order ticket, or of a production ticket when
// `additionItemIds` is given (empty: every line), rendered with the settings
// and style stored when the print runs.
Task<Bytes> renderBluetoothTickets(Ref ref, OrderModel order,
                                   std::optional<std::set<std::string>> additionItemIds,
                                   int copies) {
  // Ref, order and ids are parameters by value because they are used after the awaits below, when
  // the caller's own objects may be gone.
  Task<std::optional<PrinterStyle>> styleRead =
      ref.read(bluetoothPrinterStyleProvider.notifier()).current();
  Task<BluetoothComanda> settingsRead = ref.read(bluetoothComandaProvider.notifier()).current();
  const std::optional<PrinterStyle> style = co_await std::move(styleRead);
  const BluetoothComanda settings = co_await std::move(settingsRead);
  const ReceiptHeader header = bluetoothTicketHeader(ref, order);
  const TicketPrinter printer = bluetoothTicketPrinter(settings, style);
  Bytes bytes;
  // The copies are joined into one byte string, so a single write carries them all. Settings and
  // header are fixed before the loop and the same for each copy. A count of zero or less gives
  // empty bytes.
  for (int copy = 0; copy < copies; ++copy) {
    const Bytes one = additionItemIds
                          ? BluetoothPrintFormatter::buildProductionTicket(order, header, printer,
                                                                           *additionItemIds)
                          : BluetoothPrintFormatter::buildOrderTicket(order, header, printer);
    bytes.insert(bytes.end(), one.begin(), one.end());
  }
  co_return bytes;
}

Task<Bytes> renderBluetoothTestPage(Ref ref) {
  // Only the ticket settings are needed; the print style and the header play no part in the test
  // page.
  Task<BluetoothComanda> settingsRead = ref.read(bluetoothComandaProvider.notifier()).current();
  const BluetoothComanda settings = co_await std::move(settingsRead);
  co_return bluetoothTestPage(settings);
}

}  // namespace

TicketPrinter bluetoothTicketPrinter(const BluetoothComanda& settings,
                                     const std::optional<PrinterStyle>& style) {
  // The charset is held by address, so what fromId returns must outlive the printer. A missing
  // left margin is 0, while 7 becomes 4 and -2 becomes 0; clamping before the cast keeps a huge
  // stored value from wrapping. A missing layout is passed as JSON null, not as an empty object.
  return TicketPrinter{
      .charset = &PrinterCharset::fromId(settings.charset),
      .cols = settings.cols(),
      .leftMargin =
          static_cast<int>(std::clamp<std::int64_t>(settings.leftMargin.value_or(0), 0, 4)),
      .layout = settings.layout ? json::value(*settings.layout) : json::value(nullptr),
      .style = style,
  };
}

Bytes bluetoothTestPage(const BluetoothComanda& settings) {
  // Of the settings only the charset is used, so columns, margin and layout do not show on this
  // page.
  ReceiptWriter writer = ReceiptWriter::forProfile(PrinterCharset::fromId(settings.charset));
  writer.reset();
  // The text has an accented letter, so a charset that does not match the printer can be seen on
  // paper.
  writer.line("Teste de Impressão",
              {.align = escpos::PosAlign::center, .style = ReceiptStyle{.bold = true}});
  writer.feed(5);
  return std::move(writer).finish().bytes;
}

BluetoothPrinterService::BluetoothPrinterService(
    std::shared_ptr<BluetoothPrinterRepository> repository, BluetoothTicketRenderer renderer,
    BluetoothTransport transport)
    : repository_(std::move(repository)),
      renderer_(std::move(renderer)),
      transport_(std::move(transport)),
      logger_(createLogger("BluetoothPrinter")) {
  // Replacing an empty transport here lets write() call it without a test. logger_ is already set,
  // since the initialisers run before this body.
  if (!transport_) {
    transport_ = noBluetoothTransport(logger_);
  }
}

Task<Bytes> BluetoothPrinterService::startRendering(const std::function<Task<Bytes>()>& render) {
  // Calls render before returning and turns an immediate throw into a failed task, so
  // writeRendered handles it like a failure during rendering. Because of this the print methods'
  // lambdas may capture their arguments by reference.
  try {
    return render();
  } catch (const std::exception&) {
    return failed<Bytes>(std::current_exception());
  }
}

// The failure text is kept as a bare pointer across the awaits, so it must live that long; the
// print methods pass string literals.
Task<BluetoothPrintResult> BluetoothPrinterService::writeRendered(BluetoothPrinterService* self,
                                                                  const char* failure,
                                                                  Task<Bytes> rendering) {
  const AliveToken::Guard alive = self->alive_.guard();
  // The write may end after the service is gone: the log is held here.
  const std::shared_ptr<spdlog::logger> logger = self->logger_;
  // A transport that fails is a failed print like a layout that does not
  // render: the caller gets `error`, never the transport's exception.
  try {
    // The guard covers this wait because the next step goes through self, which may be gone by the
    // time the rendering ends.
    Bytes bytes = co_await guarded(std::move(rendering), alive);
    Task<BluetoothPrintResult> writing = self->write(std::move(bytes));
    // This wait has no guard: afterwards only the local logger is used, and the caller still gets
    // the outcome of a write already begun.
    co_return co_await std::move(writing);
  } catch (const std::exception& error) {
    logger->warn("{}: {}", failure, error.what());
  }
  co_return BluetoothPrintResult::error;
}

Task<BluetoothPrintResult> BluetoothPrinterService::printOrderTicket(const OrderModel& order,
                                                                     int copies) {
  // The renderer gets the caller's order by reference and must copy what it needs after its first
  // suspension, as the default one does with order.copy(). Without an orderTicket function the
  // bytes are empty and still go to the transport.
  const auto& render = renderer_.orderTicket;
  return writeRendered(this, "BT order print failed", startRendering([&render, &order, copies] {
                         return render ? render(order, copies) : ready(Bytes());
                       }));
}

Task<BluetoothPrintResult> BluetoothPrinterService::printProductionTicket(
    const OrderModel& order, const std::vector<std::string>& additionItemIds, int copies) {
  const auto& render = renderer_.productionTicket;
  return writeRendered(this, "BT production print failed",
                       startRendering([&render, &order, &additionItemIds, copies] {
                         return render ? render(order, additionItemIds, copies) : ready(Bytes());
                       }));
}

Task<BluetoothPrintResult> BluetoothPrinterService::testPrint() {
  const auto& render = renderer_.testPage;
  return writeRendered(this, "BT test print failed",
                       startRendering([&render] { return render ? render() : ready(Bytes()); }));
}

void BluetoothPrinterService::removePairedDevice() {
  repository_->removeDevice();
}

Task<BluetoothPrintResult> BluetoothPrinterService::write(Bytes bytes) {
  // The job owns its transport and bytes, so while it waits it needs neither the service's members
  // nor the caller's buffer. The transport gets a reference to the job's bytes, valid as long as
  // the job itself lives.
  auto send = [transport = transport_, bytes = std::move(bytes)] { return transport(bytes); };
  return writes_.run(std::move(send));
}

const Provider<std::shared_ptr<BluetoothPrinterRepository>> bluetoothPrinterRepositoryProvider{
    "bluetoothPrinterRepositoryProvider", [](Ref& ref) {
      std::shared_ptr<PreferencesService> preferences = ref.read(preferencesServiceProvider);
      // This shared pointer points at the store but shares ownership of the preferences service,
      // so the store cannot disappear while the repository holds it.
      return std::make_shared<BluetoothPrinterRepository>(
          std::shared_ptr<PreferencesStore>(preferences, &preferences->store()));
    }};

const Provider<BluetoothTicketRenderer> bluetoothTicketRendererProvider{
    "bluetoothTicketRendererProvider", [](Ref& ref) {
      return BluetoothTicketRenderer{
          .orderTicket =
              [ref](const OrderModel& order, int copies) {
                // Copied during the call, while the caller's order is still valid. The nullopt
                // selects the order ticket.
                return renderBluetoothTickets(ref, order.copy(), std::nullopt, copies);
              },
          .productionTicket =
              [ref](const OrderModel& order, const std::vector<std::string>& additionItemIds,
                    int copies) {
                // An empty list becomes an empty set, which still counts as given and so yields a
                // production ticket with every line. Repeated ids collapse into one.
                return renderBluetoothTickets(
                    ref, order.copy(),
                    std::set<std::string>(additionItemIds.begin(), additionItemIds.end()), copies);
              },
          .testPage = [ref] { return renderBluetoothTestPage(ref); },
      };
    }};

const Provider<std::shared_ptr<BluetoothPrinterService>> bluetoothPrinterServiceProvider{
    "bluetoothPrinterServiceProvider", [](Ref& ref) {
      auto service =
          std::make_shared<BluetoothPrinterService>(ref.watch(bluetoothPrinterRepositoryProvider),
                                                    ref.watch(bluetoothTicketRendererProvider));
      // The callback shares ownership, so the service still exists when the provider is disposed.
      // dispose() then runs even if someone else holds the service.
      ref.onDispose([service] { service->dispose(); });
      return service;
    }};

}  // namespace pdv
