#include "pdv/printing/bluetooth_printer_service.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "core/store/preferences_service.h"

namespace pdv {

namespace {

// Nothing goes out: there is no Bluetooth transport on this system.
Task<BluetoothPrintResult> noBluetoothTransport(Bytes) {
  return ready(BluetoothPrintResult::error);
}

}  // namespace

BluetoothPrinterService::BluetoothPrinterService(
    std::shared_ptr<BluetoothPrinterRepository> repository, BluetoothTicketRenderer renderer)
    : repository_(std::move(repository)),
      renderer_(std::move(renderer)),
      logger_(createLogger("BluetoothPrinter")) {}

Task<BluetoothPrintResult> BluetoothPrinterService::printCopies(const char* failure,
                                                                const std::function<Bytes()>& copy,
                                                                int copies) {
  Bytes bytes;
  try {
    for (int i = 0; i < copies && copy; ++i) {
      const Bytes one = copy();
      bytes.insert(bytes.end(), one.begin(), one.end());
    }
  } catch (const std::exception& error) {
    logger_->warn("{}: {}", failure, error.what());
    return ready(BluetoothPrintResult::error);
  }
  return write(std::move(bytes));
}

Task<BluetoothPrintResult> BluetoothPrinterService::printOrderTicket(const OrderModel& order,
                                                                     int copies) {
  const auto& ticket = renderer_.orderTicket;
  return printCopies(
      "BT order print failed", [&ticket, &order] { return ticket ? ticket(order) : Bytes(); },
      copies);
}

Task<BluetoothPrintResult> BluetoothPrinterService::printProductionTicket(
    const OrderModel& order, const std::vector<std::string>& additionItemIds, int copies) {
  const auto& ticket = renderer_.productionTicket;
  return printCopies(
      "BT production print failed",
      [&ticket, &order, &additionItemIds] {
        return ticket ? ticket(order, additionItemIds) : Bytes();
      },
      copies);
}

Task<BluetoothPrintResult> BluetoothPrinterService::testPrint() {
  return printCopies("BT test print failed", renderer_.testPage, 1);
}

void BluetoothPrinterService::removePairedDevice() {
  repository_->removeDevice();
}

Task<BluetoothPrintResult> BluetoothPrinterService::write(Bytes bytes) {
  auto send = [bytes = std::move(bytes)]() mutable {
    return noBluetoothTransport(std::move(bytes));
  };
  return writes_.run(std::move(send));
}

const Provider<std::shared_ptr<BluetoothPrinterRepository>> bluetoothPrinterRepositoryProvider{
    "bluetoothPrinterRepositoryProvider", [](Ref& ref) {
      std::shared_ptr<PreferencesService> preferences = ref.read(preferencesServiceProvider);
      return std::make_shared<BluetoothPrinterRepository>(
          std::shared_ptr<PreferencesStore>(preferences, &preferences->store()));
    }};

const Provider<BluetoothTicketRenderer> bluetoothTicketRendererProvider{
    "bluetoothTicketRendererProvider", [](Ref&) { return BluetoothTicketRenderer{}; }};

const Provider<std::shared_ptr<BluetoothPrinterService>> bluetoothPrinterServiceProvider{
    "bluetoothPrinterServiceProvider", [](Ref& ref) {
      auto service =
          std::make_shared<BluetoothPrinterService>(ref.watch(bluetoothPrinterRepositoryProvider),
                                                    ref.watch(bluetoothTicketRendererProvider));
      ref.onDispose([service] { service->dispose(); });
      return service;
    }};

}  // namespace pdv
