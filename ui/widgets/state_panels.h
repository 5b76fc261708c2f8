#pragma once

#include <gtkmm.h>

#include <functional>
#include <optional>
#include <string>

#include "core/theme/app_palette.h"

namespace pdv {

// A circular indeterminate ring inside buttons while their action runs.
class InlineLoadingIcon : public Gtk::Spinner {
 public:
  explicit InlineLoadingIcon(int size = 20, std::optional<Argb> color = std::nullopt);

 private:
  Glib::RefPtr<Gtk::CssProvider> colour_;
};

// The application's 24 by 24 accent ring.
class CorvelLoading : public InlineLoadingIcon {
 public:
  CorvelLoading() : InlineLoadingIcon(24, AppPalette::accent) {}
};

// A list's empty placeholder: an icon in a tinted circle, the title and an
// optional subtitle, centred and scrollable.
class EmptyState : public Gtk::ScrolledWindow {
 public:
  EmptyState(const std::string& iconName, const std::string& title,
             const std::optional<std::string>& subtitle = std::nullopt, int iconSize = 64);
  Gtk::Label& titleLabel() { return title_; }
  Gtk::Label* subtitleLabel() { return subtitle_.get(); }

 private:
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Box circle_;
  Gtk::Image icon_;
  Gtk::Label title_;
  std::unique_ptr<Gtk::Label> subtitle_;
};

// A failure placeholder with the message and "Tentar novamente".
class ErrorState : public Gtk::Box {
 public:
  ErrorState(const std::string& message, std::function<void()> onRetry);
  Gtk::Label& messageLabel() { return message_; }
  Gtk::Button& retryButton() { return retry_; }

 private:
  Gtk::Box circle_;
  Gtk::Image icon_;
  Gtk::Label message_;
  Gtk::Button retry_;
};

// Content in a padded, rounded box on the surface container (or `colour`).
class InfoCard : public Gtk::Box {
 public:
  explicit InfoCard(Gtk::Widget& content, std::optional<Argb> colour = std::nullopt);

 private:
  Glib::RefPtr<Gtk::CssProvider> colour_;
};

// A card with the theme's divider border; its backdrop blur is left out in
// low-end mode (the theme's style sheet decides).
class GlassCard : public Gtk::Box {
 public:
  explicit GlassCard(Gtk::Widget& content, int padding = 16, int radius = 12);

 private:
  Glib::RefPtr<Gtk::CssProvider> shape_;
};

// The banner of installs, updates and health: tinted by `colour`.
class StatusStrip : public Gtk::Box {
 public:
  StatusStrip(Argb colour, Gtk::Widget& leading, const std::string& title,
              const std::string& subtitle, Gtk::Widget* trailing = nullptr);
  Gtk::Label& titleLabel() { return title_; }

 private:
  Glib::RefPtr<Gtk::CssProvider> colour_;
  Gtk::Box leadingBox_;
  Gtk::Box texts_{Gtk::ORIENTATION_VERTICAL, 2};
  Gtk::Label title_;
  Gtk::Label subtitle_;
};

}  // namespace pdv
