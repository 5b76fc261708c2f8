#pragma once

#include <gtkmm.h>

#include <string>

#include "core/theme/app_palette.h"

namespace pdv {

// The colour of a status label.
enum class StatusBadgeVariant { primary, success, warning, error, info, neutral };

Argb statusBadgeColor(StatusBadgeVariant variant);

// A short coloured label on its own colour at 15 %, e.g. "obrigatório".
class StatusBadge : public Gtk::EventBox {
 public:
  StatusBadge(const std::string& label, StatusBadgeVariant variant);
  Gtk::Label& label() { return label_; }
  StatusBadgeVariant variant() const { return variant_; }

 private:
  StatusBadgeVariant variant_;
  Gtk::Label label_;
};

// The label-on-tint pill every badge of the kit is made of: `label` in
// `text` colour over `background`, corner radius 4.
void stylePill(Gtk::Widget& box, Gtk::Label& label, const std::string& textCss,
               const std::string& backgroundCss, int padX, int padY, int weight,
               double letterSpacing = 0);

}  // namespace pdv
