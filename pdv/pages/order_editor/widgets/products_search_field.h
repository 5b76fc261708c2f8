#pragma once
// The catalog's search box: it hands the tab its search text 400 ms after
// the operator stops typing; the clear button empties it at once.

#include <gtkmm.h>

#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "base/time/timer.h"

namespace pdv {

class ProductsSearchField : public Gtk::Entry {
 public:
  static constexpr std::chrono::milliseconds kDebounce{400};

  ProductsSearchField(ProviderContainer& container, std::string tabId);

  // Another tab: the pending update is dropped and that tab's text shown.
  void setTabId(std::string tabId);
  const std::string& tabId() const { return tabId_; }
  bool clearShown() const;
  void clear();

 private:
  void onChanged();
  void showClear();

  ProviderContainer& container_;
  std::string tabId_;
  Timer pending_;
  bool settingText_ = false;
  AliveToken alive_;
};

}  // namespace pdv
