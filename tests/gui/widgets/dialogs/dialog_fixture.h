#pragma once
// Shows the shared dialogs over a real overlay host in a themed window and
// finds their widgets by name, label or text.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdv/widgets/dialogs/dialog_parts.h"
#include "tests/gui/support/widget_fixture.h"
#include "ui/dialog/app_dialog.h"
#include "ui/overlay/overlay_host.h"
#include "ui/theme/theme_controller.h"

namespace pdv::test {

class DialogFixture : public WidgetFixture {
 protected:
  explicit DialogFixture(std::vector<Override> extra = {}) : WidgetFixture(std::move(extra)) {}

  void SetUp() override {
    theme_ = std::make_unique<ThemeController>(container_);
    host_ = std::make_unique<OverlayHost>(container_, time_);
    page_.set_text("Pedidos");
    host_->setPages(page_);
    showInWindow(*host_, 1000, 700);
  }

  void TearDown() override {
    while (host_->closeTop()) {
    }
    settle();
  }

  static void visit(Gtk::Widget& root, const std::function<void(Gtk::Widget&)>& fn) {
    fn(root);
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) {
        visit(*child, fn);
      }
    }
  }

  // Texts of the visible labels under `root` (the top dialog by default).
  std::vector<std::string> texts(Gtk::Widget* root = nullptr) {
    std::vector<std::string> out;
    Gtk::Widget* start = root ? root : host_->topmost();
    if (!start) {
      return out;
    }
    visit(*start, [&](Gtk::Widget& w) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&w); label && isShown(w)) {
        out.push_back(label->get_text());
      }
    });
    return out;
  }

  bool showsText(const std::string& text) {
    for (const std::string& t : texts()) {
      if (t == text) {
        return true;
      }
    }
    return false;
  }

  // A visible button of the top dialog whose label (or inner label) is `label`.
  Gtk::Button* button(const std::string& label) {
    Gtk::Button* found = nullptr;
    if (!host_->topmost()) {
      return nullptr;
    }
    visit(*host_->topmost(), [&](Gtk::Widget& w) {
      auto* b = dynamic_cast<Gtk::Button*>(&w);
      if (!b || found || !isShown(w)) {
        return;
      }
      if (b->get_label() == label) {
        found = b;
        return;
      }
      visit(*b, [&](Gtk::Widget& inner) {
        if (auto* l = dynamic_cast<Gtk::Label*>(&inner); l && l->get_text() == label) {
          found = b;
        }
      });
    });
    return found;
  }

  template <class T>
  T* named(const std::string& name) {
    T* found = nullptr;
    if (host_->topmost()) {
      visit(*host_->topmost(), [&](Gtk::Widget& w) {
        if (!found && w.get_name() == name) {
          found = dynamic_cast<T*>(&w);
        }
      });
    }
    return found;
  }

  // Presses the visible button `label` of the top dialog with the display's
  // real pointer, at the button's centre.
  void pressWithPointer(const std::string& label) {
    Gtk::Button* b = button(label);
    ASSERT_NE(b, nullptr) << "no button " << label;
    pointAt(*b, b->get_allocated_width() / 2, b->get_allocated_height() / 2, true);
  }

  void click(const std::string& label) {
    Gtk::Button* b = button(label);
    ASSERT_NE(b, nullptr) << "no button " << label;
    b->clicked();
    settle();
  }

  // The title of the top dialog, whether it is a standard dialog or one of
  // the application's own; empty when none is open.
  std::string topTitle() {
    Gtk::Widget* top = host_->topmost();
    if (auto* frame = dynamic_cast<AppDialog*>(top)) {
      return frame->titleLabel()->get_text();
    }
    if (auto* root = dynamic_cast<DialogRoot*>(top)) {
      return root->frame()->titleLabel()->get_text();
    }
    return {};
  }

  // Shown on screen: the widget and every parent are visible.
  static bool isShown(Gtk::Widget& widget) {
    for (Gtk::Widget* w = &widget; w; w = w->get_parent()) {
      if (!w->get_visible()) {
        return false;
      }
    }
    return true;
  }

  std::unique_ptr<ThemeController> theme_;
  std::unique_ptr<OverlayHost> host_;
  Gtk::Label page_;
};

}  // namespace pdv::test
