#pragma once
// Kept fiscal notes that cannot reach the disk: a file stands where their
// folder goes, so whatever they keep lives only in memory until the file
// is removed and a retry writes it.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "base/time/virtual_time.h"
#include "pdv/fiscal/fiscal_unqueued_notes.h"

namespace pdv::test {

// A contingency note whose records the outgoing queue refused.
inline FiscalUnqueuedNote refusedContingencyNote(std::int64_t number,
                                                 std::string tenantId = "tenant-1") {
  FiscalUnqueuedNote note;
  note.tenantId = std::move(tenantId);
  note.documentId = "doc-" + std::to_string(number);
  note.orderId = "order-" + std::to_string(number);
  note.serie = 1;
  note.nNf = number;
  note.records = {{{"status", "contingency"}, {"n_nf", number}}};
  return note;
}

// Notes on `time` kept under `folder`, where a file stands for now.
inline std::shared_ptr<FiscalUnqueuedNotes> notesWithoutTheirFolder(
    VirtualTime& time, const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder.parent_path());
  std::ofstream(folder) << "a file where the notes' folder goes";
  return std::make_shared<FiscalUnqueuedNotes>(
      std::shared_ptr<Clock>(std::shared_ptr<void>(), &time),
      std::shared_ptr<Scheduler>(std::shared_ptr<void>(), &time), folder);
}

}  // namespace pdv::test
