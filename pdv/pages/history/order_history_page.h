#pragma once
// "Histórico de pedidos" at "/dashboard/history": the store's closed orders
// of a range of days, searched, 50 at a time as the list scrolls. The page
// keeps only its three texts; the range, search and orders are the
// history's state.

#include <gtkmm.h>

#include <string>
#include <vector>

#include "base/providers/provider_subscription_set.h"
#include "base/providers/providers.h"

namespace pdv {

struct OrderHistoryState;
struct OrderModel;

class OrderHistoryPage : public Gtk::Box {
 public:
  explicit OrderHistoryPage(ProviderContainer& container);
  ~OrderHistoryPage() override;

  Gtk::Entry& fromEntry() { return from_; }
  Gtk::Entry& toEntry() { return to_; }
  Gtk::Entry& searchEntry() { return search_; }
  Gtk::Button& searchButton() { return apply_; }
  // Applies the typed range and search, as "Buscar" and Enter do.
  void applyFilters();
  // The ids of the order cards listed, or the state shown instead
  // ("Nenhum pedido encontrado", …).
  const std::vector<std::string>& listedOrders() const { return listed_; }
  const std::string& bodyState() const { return bodyState_; }
  bool showsMoreRow() const { return moreRow_; }
  // The list's scrolling rule, as a scroll to its end runs it.
  void scrollToEnd();

 private:
  void refresh();
  void refreshButton();
  void onScrolled();
  void appendCard(const OrderModel& order);
  void appendMoreRow(const OrderHistoryState& state);

  ProviderContainer& container_;
  ProviderSubscriptionSet watches_;
  Gtk::Entry from_;
  Gtk::Entry to_;
  Gtk::Entry search_;
  Gtk::Button apply_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::ScrolledWindow* scroller_ = nullptr;
  Gtk::Box* list_ = nullptr;
  Gtk::Widget* moreRing_ = nullptr;
  std::vector<std::string> listed_;
  std::string bodyState_;
  std::string key_;
  bool moreRow_ = false;
};

}  // namespace pdv
