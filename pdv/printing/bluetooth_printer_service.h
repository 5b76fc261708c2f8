#pragma once
// The Bluetooth printing path. This desktop build has no Bluetooth
// transport: tickets are rendered, and the write answers `error` without
// sending anything, so every print through here ends with `error`.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/alive_token.h"
#include "base/async/async_chain.h"
#include "base/async/task.h"
#include "base/bytes.h"
#include "base/providers/providers.h"
#include "core/models/order/order_model.h"
#include "core/models/printer/printer_style.h"
#include "core/printing/bluetooth_comanda.h"
#include "core/printing/bluetooth_print_formatter.h"
#include "core/repositories/bluetooth_printer_repository.h"

namespace spdlog {
class logger;
}

namespace pdv {

enum class BluetoothPrintResult { success, printerNotSelected, error };

// Starts each task once every task handed in before it has finished, well
// or not; a failed task does not hold up the ones after it.
using SerialTaskQueue = AsyncChain;

// The printer the stored Bluetooth settings describe: their characters per
// line (else the model's, else 32), their margin clamped to 0..4, their code
// page (cp850 unless one of the others is named), their layout and the
// Bluetooth printer's style.
TicketPrinter bluetoothTicketPrinter(const BluetoothComanda& settings,
                                     const std::optional<PrinterStyle>& style);
// The test page: the printer reset, "Teste de Impressão" bold and centred,
// five lines fed; in the settings' code page, on a default 32-column writer.
Bytes bluetoothTestPage(const BluetoothComanda& settings);

// How tickets become printer bytes, every copy one after the other. Its
// provider binds it to the stored Bluetooth ticket settings and style and
// to the order's store and the signed-in user, all read when a ticket is
// rendered.
struct BluetoothTicketRenderer {
  std::function<Task<Bytes>(const OrderModel& order, int copies)> orderTicket;
  std::function<Task<Bytes>(const OrderModel& order,
                            const std::vector<std::string>& additionItemIds, int copies)>
      productionTicket;
  std::function<Task<Bytes>()> testPage;
};

// Hands bytes to the printer. There is no Bluetooth transport on this
// system: the service's own one sends nothing and answers `error`.
using BluetoothTransport = std::function<Task<BluetoothPrintResult>(const Bytes& bytes)>;

class BluetoothPrinterService {
 public:
  BluetoothPrinterService(std::shared_ptr<BluetoothPrinterRepository> repository,
                          BluetoothTicketRenderer renderer, BluetoothTransport transport = {});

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
  // Writes what `rendering` gives; `error`, logged with `failure`, when the
  // rendering or the transport fails.
  static Task<BluetoothPrintResult> writeRendered(BluetoothPrinterService* self,
                                                  const char* failure, Task<Bytes> rendering);
  static Task<Bytes> startRendering(const std::function<Task<Bytes>()>& render);

  std::shared_ptr<BluetoothPrinterRepository> repository_;
  BluetoothTicketRenderer renderer_;
  BluetoothTransport transport_;
  SerialTaskQueue writes_;
  std::shared_ptr<spdlog::logger> logger_;
  AliveToken alive_;
};

extern const Provider<std::shared_ptr<BluetoothPrinterRepository>>
    bluetoothPrinterRepositoryProvider;
// The renderer over the stored Bluetooth settings and style, the store
// records and the signed-in user.
extern const Provider<BluetoothTicketRenderer> bluetoothTicketRendererProvider;
extern const Provider<std::shared_ptr<BluetoothPrinterService>> bluetoothPrinterServiceProvider;

}  // namespace pdv
