#pragma once
// What the print queue page shows for one queued job: its status label and
// look, its title and its attempts line.

#include <string>

#include "pdv/printing/print_spooler_service.h"

namespace pdv {

struct PrintSpoolerJobLook {
  std::string label;     // "Pendente", "Imprimindo", "Erro"
  std::string iconName;  // clock, printer, error
  std::string colour;    // "amber", "blue", "red"
  bool retryOffered = false;

  friend bool operator==(const PrintSpoolerJobLook&, const PrintSpoolerJobLook&) = default;
};

PrintSpoolerJobLook printSpoolerJobLook(PrintJobStatus status);
// "Pedido #42 — Ordem de Produção".
std::string printSpoolerJobTitle(const PrintSpoolerJob& job);
// "Erro (tentativas: 3/3)".
std::string printSpoolerJobSubtitle(const PrintSpoolerJob& job);

}  // namespace pdv
