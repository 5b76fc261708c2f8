#pragma once

#include <gtkmm.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/router/router.h"

namespace pdv {

// What a route's `page` holds for this view: a builder of a managed widget.
using PageBuilder = std::function<Gtk::Widget*(const RouterState&)>;
// What a shell route's `page` holds: the frame around the branches' view.
using ShellBuilder = std::function<Gtk::Widget*(Router&, Gtk::Widget& branches)>;

// A page that stays while its location changes under the same page key.
class RoutedPage {
 public:
  virtual ~RoutedPage() = default;
  virtual void setRouterState(const RouterState& state) = 0;
};

// One navigator: a stack of pages by page key, showing the top one. Like
// every stack of the router it takes the size of the page shown: pages kept
// underneath (the board under an open order) must not hold the window at
// their own minimum size.
class NavigatorStack : public Gtk::Stack {
 public:
  NavigatorStack();
  // True when the page it shows was built by this call.
  bool sync(const std::vector<RouterPage>& pages,
            const std::function<Gtk::Widget*(const RouterPage&)>& build);
  Gtk::Widget* pageFor(const std::string& key) const;

 private:
  std::map<std::string, Gtk::Widget*> pages_;
};

// The GTK host of a Router: the root navigator, and for the stateful shell
// one navigator per branch inside the shell's frame.
class RouterView : public Gtk::Stack {
 public:
  explicit RouterView(Router& router);

  Router& router() { return router_; }
  // The widget of the page on top (inside the shell when one is shown).
  Gtk::Widget* currentPage() const;

 private:
  void sync();
  Gtk::Widget* build(const RouterPage& page);

  Router& router_;
  NavigatorStack root_;
  Gtk::Stack* branches_ = nullptr;  // owned by the shell page
  std::vector<NavigatorStack*> branchStacks_;
  Gtk::Label error_;
  Subscription changes_;
};

}  // namespace pdv
