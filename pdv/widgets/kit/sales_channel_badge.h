#pragma once

#include <gtkmm.h>

#include <filesystem>
#include <optional>
#include <string>

#include "core/constants/enums.h"

namespace pdv {

// The channel's logo (16 high) for the marketplaces, a text pill in the
// channel's colour for the own channels and for a marketplace whose logo
// does not load.
class SalesChannelBadge : public Gtk::EventBox {
 public:
  SalesChannelBadge(SalesChannel channel, const std::filesystem::path& assetDirectory,
                    bool dark = false, std::string textStyle = "label-small");
  // The logo, or none for a text pill.
  Gtk::Image* logo() { return logo_ ? &*logo_ : nullptr; }
  Gtk::Label* label() { return label_ ? &*label_ : nullptr; }

 private:
  std::optional<Gtk::Image> logo_;
  std::optional<Gtk::Label> label_;
};

}  // namespace pdv
