#pragma once
// The catalog's cards: a product (picture, name, description, price with
// its campaign, the modality tag, the edit button of products added at
// once) and a combo.

#include <gtkmm.h>

#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/providers/providers.h"
#include "core/models/catalog/combo_model.h"
#include "core/models/catalog/product_model.h"
#include "core/utils/modality_tag.h"

namespace pdv {

// The picture area: the cached picture cropped to cover it, or the
// gradient placeholder with a restaurant icon; the tag lies over it.
class ProductCardImage : public Gtk::Overlay {
 public:
  ProductCardImage(ProviderContainer& container, std::optional<std::string> url, int width,
                   int height);
  void setTag(std::optional<ModalityTag> tag);
  std::optional<ModalityTag> tag() const { return tag_; }
  bool hasPicture() const { return hasPicture_; }

 private:
  std::optional<ModalityTag> tag_;
  Gtk::Widget* chip_ = nullptr;
  bool hasPicture_ = false;
};

// The frame of a catalog card: 200 by 280, tapped by the first button
// anywhere on it, the picture included; a growing one reaches 102 % under
// the pointer over 150 ms (ease-out cubic).
class HoverScale : public Gtk::EventBox {
 public:
  explicit HoverScale(bool grows);
  virtual void tap() = 0;
  double scale() const { return scale_; }
  bool hovered() const { return hovered_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  bool on_enter_notify_event(GdkEventCrossing* event) override;
  bool on_leave_notify_event(GdkEventCrossing* event) override;
  void on_size_allocate(Gtk::Allocation& allocation) override;
  void on_map() override;
  // The control of the card that takes its own clicks (the edit button), or
  // none; the card forgets the old one before its content goes. The pointer
  // over the control is over the card.
  void keepClickable(Gtk::Widget* control);
  // After the content was rebuilt on screen: the card's input window goes
  // back above the new content's windows.
  void restack();

 private:
  void animateTo(bool hovered);
  // Grows or shrinks after the pointer crossed into or out of the card or
  // its control.
  void followPointer();
  bool onTick(const Glib::RefPtr<Gdk::FrameClock>& clock);

  bool grows_;
  bool hovered_ = false;
  double scale_ = 1.0;
  double from_ = 1.0;
  gint64 startUs_ = 0;
  guint tickId_ = 0;
  Gtk::Widget* clickable_ = nullptr;
  // Where the pointer is: over the card's own input window, over its
  // control's. Whatever comes between them and the pointer (a side panel
  // opening over the card) takes it off both.
  bool overCard_ = false;
  bool overClickable_ = false;
  sigc::connection clickableEnter_;
  sigc::connection clickableLeave_;
};

class ProductCard : public HoverScale {
 public:
  static constexpr int kWidth = 200;
  static constexpr int kHeight = 280;
  static constexpr int kImageHeight = 140;
  // The picture fills the card inside its 1 px border, so the card needs no
  // more than its tile.
  static constexpr int kImageWidth = kWidth - 2;

  ProductCard(ProviderContainer& container, ProductModel product);

  const ProductModel& product() const { return product_; }
  // A new record of the same product: redrawn only when it changed.
  void update(ProductModel product);

  // What a tap does.
  void tap() override;
  void openDetail();
  Gtk::Button* detailButton() const { return detail_; }
  std::string nameText() const;
  std::string priceText() const;
  std::optional<std::string> strikePriceText() const;
  std::optional<std::string> discountBadgeText() const;
  std::optional<ModalityTag> tag() const { return image_ ? image_->tag() : std::nullopt; }

 private:
  void build();
  void refresh();

  ProviderContainer& container_;
  ProductModel product_;
  ProviderSubscriptionSet watches_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Overlay frame_;
  ProductCardImage* image_ = nullptr;
  Gtk::Label* name_ = nullptr;
  Gtk::Box* priceArea_ = nullptr;
  Gtk::Label* price_ = nullptr;
  Gtk::Label* strike_ = nullptr;
  Gtk::Label* badge_ = nullptr;
  Gtk::Button* detail_ = nullptr;
  AliveToken alive_;
};

class ComboCard : public HoverScale {
 public:
  ComboCard(ProviderContainer& container, ComboModel combo);

  const ComboModel& combo() const { return combo_; }
  void update(ComboModel combo);
  void tap() override;
  std::string priceText() const;
  std::optional<ModalityTag> tag() const { return image_ ? image_->tag() : std::nullopt; }

 private:
  void build();
  void refresh();

  ProviderContainer& container_;
  ComboModel combo_;
  ProviderSubscriptionSet watches_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 0};
  ProductCardImage* image_ = nullptr;
  Gtk::Label* price_ = nullptr;
  AliveToken alive_;
};

}  // namespace pdv
