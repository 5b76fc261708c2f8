/*
 * Maps a queued job's state to the Portuguese texts, icon and colour that describe it.
 */
#include "pdv/printing/print_spooler_rules.h"

namespace pdv {

PrintSpoolerJobLook printSpoolerJobLook(PrintJobStatus status) {
  switch (status) {
    case PrintJobStatus::pending:
      return {"Pendente", "alarm-symbolic", "amber", false};
    case PrintJobStatus::printing:
      return {"Imprimindo", "printer-symbolic", "blue", false};
    case PrintJobStatus::error:
      break;
  }
  // Reached through the error case, the only look that offers a retry; pending jobs are taken up
  // by the loop itself.
  return {"Erro", "dialog-error-symbolic", "red", true};
}

std::string printSpoolerJobTitle(const PrintSpoolerJob& job) {
  return "Pedido #" + job.order.control + " — " + std::string(job.type.label());
}

std::string printSpoolerJobSubtitle(const PrintSpoolerJob& job) {
  // Attempts counts failed tries, so a first print in progress shows 0/3.
  return printSpoolerJobLook(job.status).label + " (tentativas: " + std::to_string(job.attempts) +
         "/" + std::to_string(PrintSpoolerService::kMaxAttempts) + ")";
}

}  // namespace pdv
