#pragma once
// A two-position icon switch: a violet thumb slides under the selected
// position (the theme and online/offline switches of the settings page).

#include <gtkmm.h>

#include <array>
#include <functional>
#include <string>

#include "core/theme/app_palette.h"
#include "ui/motion/reduced_motion.h"
#include "ui/widgets/accessible_name.h"
#include "ui/widgets/accessible_roles.h"
#include "ui/widgets/widget_style.h"

namespace pdv {

template <typename T>
struct PrimarySegment {
  PrimarySegment(T value, std::string iconName, std::string name = {})
      : value(std::move(value)), iconName(std::move(iconName)), name(std::move(name)) {}

  T value;
  std::string iconName;
  // What the position means ("Claro", "Escuro"): its tooltip and what
  // assistive technology reads.
  std::string name;
};

// Where the thumb stands: 0 under the first segment's value, 32 otherwise
// (a value matching neither puts it under the second).
template <typename T>
int primarySegmentThumbOffset(const std::array<PrimarySegment<T>, 2>& segments, const T& selected) {
  return segments[0].value == selected ? 0 : 32;
}

class SegmentThumb : public Gtk::DrawingArea {
 public:
  SegmentThumb();
  // Slides to `offset` in 200 ms (ease-out), or jumps there when the
  // platform asks for no animations or `animate` is false.
  void moveTo(int offset, bool animate);
  double offset() const { return offset_; }
  int target() const { return target_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);

  double offset_ = 0;
  double from_ = 0;
  int target_ = 0;
  gint64 startUs_ = -1;
  guint tick_ = 0;
};

template <typename T>
class PrimarySegmentedButton : public Gtk::Overlay {
 public:
  PrimarySegmentedButton(std::array<PrimarySegment<T>, 2> segments, T selected,
                         std::function<void(T)> onChanged)
      : segments_(std::move(segments)), selected_(selected), onChanged_(std::move(onChanged)) {
    setWidgetStyle(frame_, "box { border-radius: 9999px; padding: 3px; border: 1px solid " +
                               argbToCss(AppPalette::mutedText, 25) + "; }");
    frame_.set_halign(Gtk::ALIGN_START);
    frame_.set_valign(Gtk::ALIGN_START);
    area_.set_size_request(64, 32);
    area_.add(thumb_);
    area_.add_overlay(row_);
    row_.set_homogeneous(true);
    for (std::size_t i = 0; i < 2; ++i) {
      auto& button = buttons_[i];
      setWidgetStyle(button,
                     "button { background: none; border: none; box-shadow: none; "
                     "border-radius: 9999px; padding: 0; min-width: 32px; "
                     "min-height: 32px; }");
      icons_[i].set_from_icon_name(segments_[i].iconName, Gtk::ICON_SIZE_BUTTON);
      icons_[i].set_pixel_size(18);
      button.add(icons_[i]);
      button.set_size_request(32, 32);
      // The positions are radio choices: the selected one reads checked.
      exposeChoice(button, ChoiceKind::radio, segments_[i].value == selected_);
      if (!segments_[i].name.empty()) {
        setIconTooltip(button, segments_[i].name);
      }
      button.signal_clicked().connect([this, i] {
        if (onChanged_) {
          onChanged_(segments_[i].value);
        }
      });
      row_.pack_start(button, true, true);
    }
    frame_.pack_start(area_, false, false);
    add(frame_);
    applySelection(false);
  }

  void setSelected(T selected) {
    selected_ = selected;
    applySelection(true);
  }
  const T& selected() const { return selected_; }
  SegmentThumb& thumb() { return thumb_; }
  Gtk::Button& segmentButton(std::size_t index) { return buttons_.at(index); }
  Gtk::Image& segmentIcon(std::size_t index) { return icons_.at(index); }

 private:
  void applySelection(bool animate) {
    const int offset = primarySegmentThumbOffset(segments_, selected_);
    thumb_.moveTo(offset, animate);
    for (std::size_t i = 0; i < 2; ++i) {
      const bool on = (offset == 0) == (i == 0);
      setWidgetStyle(icons_[i], std::string("image { color: ") +
                                    (on ? "#FFFFFF" : argbToCss(AppPalette::mutedText)) + "; }");
      // A value matching neither segment (the appearance's "follow the
      // desktop") is neither choice, wherever the thumb stands.
      setChoiceChosen(buttons_[i], segments_[i].value == selected_);
    }
  }

  std::array<PrimarySegment<T>, 2> segments_;
  T selected_;
  std::function<void(T)> onChanged_;
  Gtk::Box frame_{Gtk::ORIENTATION_HORIZONTAL, 0};
  Gtk::Overlay area_;
  SegmentThumb thumb_;
  Gtk::Box row_{Gtk::ORIENTATION_HORIZONTAL, 0};
  std::array<Gtk::Button, 2> buttons_;
  std::array<Gtk::Image, 2> icons_;
};

}  // namespace pdv
