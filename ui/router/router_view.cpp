/*
 * Mirrors the router's snapshot in nested GTK stacks: a root navigator and, inside a shell page,
 * one navigator per branch. A change in the router runs the view's sync, which updates the root
 * stack first, because building a shell page there is what fills the branch stacks updated next.
 * Pages are matched by key, so a widget survives as long as its key stays in the list.
 */
#include "ui/router/router_view.h"

#include <algorithm>

namespace pdv {

namespace {

// A GtkStack is homogeneous by default and requests room for its largest child. With this off, a
// 400 px page over a 900 px one asks for 400.
void sizeToShownPage(Gtk::Stack& stack) {
  stack.set_hhomogeneous(false);
  stack.set_vhomogeneous(false);
}

// A stack that shows another child moves the focus it held into that child:
// to the control it had there last or, for a child never focused (a page
// built just now), to its first control (a new order's close cross), which a
// screen reader would read as where the operator arrived. For a page built
// just now the focus is let go before the switch instead, so the page's own
// start takes it once it is laid out.
void dropFocusLeaving(Gtk::Stack& stack, Gtk::Widget* next) {
  Gtk::Widget* shown = stack.get_visible_child();
  if (shown == nullptr || shown == next) {
    return;
  }
  // Before the view is placed in a window, as in the constructor's first sync, the toplevel is no
  // window and there is no focus to drop.
  auto* window = dynamic_cast<Gtk::Window*>(stack.get_toplevel());
  if (window == nullptr) {
    return;
  }
  Gtk::Widget* focus = window->get_focus();
  // Focus outside the page being left, in a surrounding frame for instance, is not touched.
  if (focus != nullptr && (focus == shown || focus->is_ancestor(*shown))) {
    window->unset_focus();
  }
}

}  // namespace

NavigatorStack::NavigatorStack() { sizeToShownPage(*this); }

// Holding A and B and given A, C: B is removed, A receives its new state, C is built and shown,
// and the result is true.
bool NavigatorStack::sync(const std::vector<RouterPage>& pages,
                          const std::function<Gtk::Widget*(const RouterPage&)>& build) {
  bool shownIsNew = false;
  for (auto it = pages_.begin(); it != pages_.end();) {
    const bool kept = std::any_of(pages.begin(), pages.end(),
                                  [&](const RouterPage& p) { return p.key == it->first; });
    if (kept) {
      ++it;
    } else {
      remove(*it->second);
      it = pages_.erase(it);
    }
  }
  for (const RouterPage& page : pages) {
    auto found = pages_.find(page.key);
    if (found == pages_.end()) {
      Gtk::Widget* widget = build(page);
      add(*widget, page.key);
      // GtkStack switches only to a child that is itself visible, so this must come before
      // set_visible_child.
      widget->show();
      pages_.emplace(page.key, widget);
      // Overwritten at each build, so it ends true only if the last page is new: with a new page
      // beneath a kept top one it stays false.
      shownIsNew = &page == &pages.back();
    } else if (auto* routed = dynamic_cast<RoutedPage*>(found->second)) {
      routed->setRouterState(page.state);
    }
  }
  if (!pages.empty()) {
    if (shownIsNew) {
      dropFocusLeaving(*this, pageFor(pages.back().key));
    }
    set_visible_child(pages.back().key);
  }
  return shownIsNew;
}

Gtk::Widget* NavigatorStack::pageFor(const std::string& key) const {
  auto it = pages_.find(key);
  return it == pages_.end() ? nullptr : it->second;
}

RouterView::RouterView(Router& router) : router_(router) {
  set_name("router-view");
  sizeToShownPage(*this);
  error_.set_text("Página não encontrada");
  error_.get_style_context()->add_class("title-medium");
  add(root_, "root");
  add(error_, "error");
  root_.show();
  error_.show();
  changes_ = router_.changes().listen([this] { sync(); });
  sync();
}

Gtk::Widget* RouterView::build(const RouterPage& page) {
  if (page.route->isShell()) {
    branchStacks_.clear();
    auto* branches = Gtk::manage(new Gtk::Stack());
    branches->set_name("shell-branches");
    sizeToShownPage(*branches);
    for (std::size_t i = 0; i < page.route->branches.size(); ++i) {
      auto* stack = Gtk::manage(new NavigatorStack());
      branches->add(*stack, "branch-" + std::to_string(i));
      stack->show();
      branchStacks_.push_back(stack);
    }
    branches_ = branches;
    // The pointer form of any_cast gives null on another type instead of throwing, so a shell
    // without a builder shows its bare branches.
    if (const auto* builder = std::any_cast<ShellBuilder>(&page.route->page)) {
      return (*builder)(router_, *branches);
    }
    return branches;
  }
  if (const auto* builder = std::any_cast<PageBuilder>(&page.route->page)) {
    return (*builder)(page.state);
  }
  auto* placeholder = Gtk::manage(new Gtk::Label(page.state.matchedLocation));
  placeholder->set_name("placeholder-page");
  return placeholder;
}

void RouterView::sync() {
  const RouterSnapshot& snapshot = router_.snapshot();
  // The stacks keep their pages while the error label is shown.
  if (snapshot.current.error) {
    set_visible_child("error");
    return;
  }
  const bool shellShown = !snapshot.rootPages.empty() && snapshot.rootPages.back().route->isShell();
  const bool shellKept = std::any_of(snapshot.rootPages.begin(), snapshot.rootPages.end(),
                                     [](const RouterPage& p) { return p.route->isShell(); });
  // Must precede the root sync: that call destroys a dropped shell with its branch stacks, and may
  // also build a new shell that sets these members.
  if (!shellKept) {
    branches_ = nullptr;
    branchStacks_.clear();
  }
  root_.sync(snapshot.rootPages, [this](const RouterPage& page) { return build(page); });
  if (shellShown && branches_) {
    std::vector<bool> fresh(branchStacks_.size(), false);
    for (std::size_t i = 0; i < branchStacks_.size() && i < snapshot.branchPages.size(); ++i) {
      fresh[i] = branchStacks_[i]->sync(snapshot.branchPages[i],
                                        [this](const RouterPage& page) { return build(page); });
    }
    if (snapshot.currentBranch) {
      // The branch's own sync only drops focus held within that branch; focus in the branch being
      // left is dropped here.
      if (*snapshot.currentBranch < fresh.size() && fresh[*snapshot.currentBranch]) {
        dropFocusLeaving(*branches_, branchStacks_[*snapshot.currentBranch]);
      }
      branches_->set_visible_child("branch-" + std::to_string(*snapshot.currentBranch));
    }
  }
  set_visible_child("root");
}

Gtk::Widget* RouterView::currentPage() const {
  const RouterSnapshot& snapshot = router_.snapshot();
  if (snapshot.rootPages.empty()) {
    return nullptr;
  }
  // A shell whose current branch has no pages falls through to the shell's own widget.
  if (snapshot.rootPages.back().route->isShell() && snapshot.currentBranch &&
      *snapshot.currentBranch < branchStacks_.size() &&
      !snapshot.branchPages[*snapshot.currentBranch].empty()) {
    return branchStacks_[*snapshot.currentBranch]->pageFor(
        snapshot.branchPages[*snapshot.currentBranch].back().key);
  }
  return root_.pageFor(snapshot.rootPages.back().key);
}

}  // namespace pdv
