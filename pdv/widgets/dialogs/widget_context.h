#pragma once
// The calling screen of a flow that waits: a widget that may be destroyed or
// taken off the window while the flow waits. Flows ask `mounted()` after
// every wait before they show anything over it.

#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "pdv/workflow/ports/ui_context.h"

namespace pdv {

class WidgetContext final : public UiContext {
 public:
  // `tabId`: the order tab the screen stands in, for the flows that work on
  // that tab's draft.
  explicit WidgetContext(Gtk::Widget& widget, std::optional<std::string> tabId = std::nullopt);
  ~WidgetContext() override;
  WidgetContext(const WidgetContext&) = delete;
  WidgetContext& operator=(const WidgetContext&) = delete;

  static std::shared_ptr<WidgetContext> of(Gtk::Widget& widget) {
    return std::make_shared<WidgetContext>(widget);
  }
  static std::shared_ptr<WidgetContext> ofTab(Gtk::Widget& widget, std::string tabId) {
    return std::make_shared<WidgetContext>(widget, std::move(tabId));
  }

  // Alive and inside a window.
  bool mounted() const override;
  std::optional<std::string> orderTabId() const override { return tabId_; }
  // Null once destroyed.
  Gtk::Widget* widget() const;

 private:
  // Cleared by GObject when the widget is finalized.
  std::unique_ptr<GtkWidget*> pointer_;
  std::optional<std::string> tabId_;
};

}  // namespace pdv
