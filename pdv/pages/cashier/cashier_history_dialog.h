#pragma once
// Picking one of the store's closed cash registers, newest first, in pages
// of 30 loaded as the list scrolls.

#include <gtkmm.h>

#include <cstddef>
#include <optional>
#include <vector>

#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/models/cashier/cashier_model.h"
#include "pdv/widgets/dialogs/dialog_parts.h"

namespace pdv {

class CashierHistoryDialog : public DialogRoot {
 public:
  // The register picked, or nothing.
  static Task<std::optional<CashierModel>> show(Gtk::Widget& context, ProviderContainer& container);

  explicit CashierHistoryDialog(ProviderContainer& container);
  ~CashierHistoryDialog() override;

  const std::vector<CashierModel>& cashiers() const { return cashiers_; }
  bool hasMore() const { return hasMore_; }
  bool failed() const { return error_; }
  Gtk::ListBox& list() { return list_; }
  Gtk::ScrolledWindow& scroller() { return scroller_; }
  // The paging rule of the list's scrolling, callable from tests.
  void onScroll();
  void loadInitial();

 private:
  void fetchPage();
  void loadMore();
  void rebuild();

  std::vector<CashierModel> cashiers_;
  bool loading_ = true;
  bool loadingMore_ = false;
  bool hasMore_ = true;
  bool error_ = false;
  std::size_t offset_ = 0;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ScrolledWindow scroller_;
  Gtk::ListBox list_;
  sigc::connection firstLoad_;
};

}  // namespace pdv
