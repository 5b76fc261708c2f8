#pragma once
// "Numeração da NFC-e": the series and the next number this terminal emits
// with, kept in its own preferences. Shows the lowest number emission will
// really use when the typed one does not pass the highest stored number of
// the series, and can discard the numbering records of that range that never
// became a note, so that numbering starts lower again.

#include <gtkmm.h>

#include <cstdint>
#include <memory>
#include <optional>

#include "base/async/task.h"
#include "core/repositories/fiscal_document_repository.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class FiscalNumberingDialog : public DialogRoot {
 public:
  // True when the operator saved; false for anything else.
  static Task<bool> show(Gtk::Widget& context, ProviderContainer& container,
                         std::shared_ptr<FiscalDocumentRepository> repository);

  FiscalNumberingDialog(ProviderContainer& container, std::optional<std::int64_t> serie,
                        std::optional<std::int64_t> next,
                        std::shared_ptr<FiscalDocumentRepository> repository);

  Gtk::Entry& serieField() { return serie_; }
  Gtk::Entry& nextField() { return next_; }
  DialogActionButtons& actions() { return *actions_; }
  // The floor shown under the fields, none without one.
  std::optional<std::int64_t> floor() const { return floor_; }
  // The discard button of the floor warning; none without a floor.
  Gtk::Button* discardButton() { return discard_; }
  bool busy() const { return busy_; }

  void save();
  // Discards the records without a note from the typed number on.
  Task<void> discardAndRestart();

 private:
  static Task<void> runDiscard(FiscalNumberingDialog* self, DialogGuard guard, std::int64_t serie,
                               std::int64_t next);
  Gtk::Box* field(Gtk::Entry& entry, Gtk::Label& error, const char* label,
                  const char* explanation);
  void recompute();
  bool validate();
  void setBusy(bool busy);

  std::shared_ptr<FiscalDocumentRepository> repository_;
  Gtk::Entry serie_;
  Gtk::Entry next_;
  Gtk::Label serieError_;
  Gtk::Label nextError_;
  Gtk::Box below_{Gtk::ORIENTATION_VERTICAL, 8};
  DialogActionButtons* actions_ = nullptr;
  Gtk::Button* discard_ = nullptr;
  std::optional<std::int64_t> floor_;
  bool busy_ = false;
  bool discarding_ = false;
};

}  // namespace pdv
