#pragma once
// The Bluetooth printing path. This desktop build has no Bluetooth
// transport: tickets are rendered, and the write answers `error` without
// sending anything, so every print through here ends with `error`.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/async/async_chain.h"
#include "base/async/task.h"
#include "base/bytes.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "core/repositories/bluetooth_printer_repository.h"

namespace spdlog {
class logger;
}

namespace pdv {

enum class BluetoothPrintResult { success, printerNotSelected, error };

// Starts each task once every task handed in before it has finished, well
// or not; a failed task does not hold up the ones after it.
using SerialTaskQueue = AsyncChain;

// How tickets become printer bytes: the Bluetooth ticket formatter with the
// stored Bluetooth ticket settings and style, bound where those exist. Each
// call renders one copy.
struct BluetoothTicketRenderer {
  std::function<Bytes(const OrderModel& order)> orderTicket;
  std::function<Bytes(const OrderModel& order, const std::vector<std::string>& additionItemIds)>
      productionTicket;
  std::function<Bytes()> testPage;
};

class BluetoothPrinterService {
 public:
  BluetoothPrinterService(std::shared_ptr<BluetoothPrinterRepository> repository,
                          BluetoothTicketRenderer renderer);

  Task<BluetoothPrintResult> printOrderTicket(const OrderModel& order, int copies);
  Task<BluetoothPrintResult> printProductionTicket(const OrderModel& order,
                                                   const std::vector<std::string>& additionItemIds,
                                                   int copies);
  Task<BluetoothPrintResult> testPrint();
  // Forgets the saved printer (there is no connection to drop here).
  void removePairedDevice();
  void dispose() {}
  // Bytes rendered elsewhere (the layout editor's test prints), written
  // after the writes handed in before them.
  Task<BluetoothPrintResult> write(Bytes bytes);

 private:
  // The copies' bytes written out; `error` when rendering failed.
  Task<BluetoothPrintResult> printCopies(const char* failure, const std::function<Bytes()>& copy,
                                         int copies);

  std::shared_ptr<BluetoothPrinterRepository> repository_;
  BluetoothTicketRenderer renderer_;
  SerialTaskQueue writes_;
  std::shared_ptr<spdlog::logger> logger_;
};

extern const Provider<std::shared_ptr<BluetoothPrinterRepository>>
    bluetoothPrinterRepositoryProvider;
// The renderer; renders nothing until the Bluetooth ticket formatter binds
// it.
extern const Provider<BluetoothTicketRenderer> bluetoothTicketRendererProvider;
extern const Provider<std::shared_ptr<BluetoothPrinterService>> bluetoothPrinterServiceProvider;

}  // namespace pdv
