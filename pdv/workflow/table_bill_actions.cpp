/*
 * Looks up the table's orders in the grouped map, hands copies of them to the print port and turns
 * the result into a single toast. Both ports are read from the container before the wait on the
 * printer, so nothing after it touches the container.
 */
#include "pdv/workflow/table_bill_actions.h"

#include "pdv/workflow/order_action_utils.h"
#include "pdv/workflow/ports/print_port.h"
#include "pdv/workflow/ports/toast_port.h"
#include "pdv/workflow/table_orders_map.h"

namespace pdv {

namespace {

Task<TablePrintResult> printSafely(std::shared_ptr<PrintPort> printer,
                                   std::vector<OrderModel> orders, TableModel table) {
  // The try covers both the call that creates the task and the wait on it, so a throw from either
  // becomes the error result and ends in the failure toast.
  try {
    Task<TablePrintResult> printing = printer->printTable(std::move(orders), std::move(table));
    co_return co_await printing;
  } catch (...) {
    co_return TablePrintResult::error;
  }
}

}  // namespace

Task<void> TableBillActions::printBill(ProviderContainer& container, TableModel table) {
  const TableOrdersMap byTable = container.read(tableOrdersMapProvider);
  auto it = byTable.find(table.id);
  // An id absent from the map and an id with an empty list end alike, before any port is read.
  if (it == byTable.end() || it->second.empty()) {
    co_return;
  }
  std::vector<OrderModel> orders;
  for (const OrderModel& order : it->second) {
    orders.push_back(order.copy());
  }
  std::shared_ptr<PrintPort> printer = container.read(printPortProvider);
  std::shared_ptr<ToastPort> toast = container.read(toastPortProvider);
  Task<TablePrintResult> printing =
      printSafely(std::move(printer), std::move(orders), std::move(table));
  const TablePrintResult result = co_await printing;
  switch (result) {
    case TablePrintResult::sent:
    // A queued job shows the same success toast as a sent one.
    case TablePrintResult::queued:
      toast->success("Conta da mesa enviada");
      break;
    case TablePrintResult::printClientOutdated:
      toast->error("Atualize o print client para imprimir a conta da mesa");
      break;
    case TablePrintResult::noOrderPrinter:
      toast->error("Nenhuma impressora de Pedido configurada");
      break;
    case TablePrintResult::notConfigured:
      toast->error("Impressora não configurada");
      break;
    case TablePrintResult::noReceiver:
      toast->error(std::string(kNoReceiverPrintHint));
      break;
    case TablePrintResult::error:
      toast->error("Falha ao imprimir a conta da mesa");
      break;
  }
}

}  // namespace pdv
