#include "pdv/widgets/kit/sales_channel_badge.h"

#include <spdlog/spdlog.h>

#include "core/logging/logger.h"
#include "pdv/display/order_badge_texts.h"
#include "pdv/widgets/kit/order_status_badge.h"
#include "ui/widgets/status_badge.h"

namespace pdv {

SalesChannelBadge::SalesChannelBadge(SalesChannel channel,
                                     const std::filesystem::path& assetDirectory, bool dark,
                                     std::string textStyle) {
  const std::string name(salesChannelName(channel));
  if (auto asset = channel.logoAsset()) {
    // The logo path is written from the program's folder ("assets/…").
    std::filesystem::path file = assetDirectory.parent_path() / std::string(*asset);
    Glib::RefPtr<Gdk::Pixbuf> picture;
    try {
      picture = Gdk::Pixbuf::create_from_file(file.string(), -1, 16, true);
    } catch (const Glib::Error& e) {
      createLogger("SalesChannelBadge")->warn("Channel logo missing: {}", file.filename().string());
    }
    if (picture) {
      logo_.emplace();
      logo_->set(picture);
      logo_->get_accessible()->set_name(name);
      logo_->set_tooltip_text(name);
      add(*logo_);
      return;
    }
    // Without its logo the channel still shows, by its name: an empty image
    // left the order's channel blank.
  }
  label_.emplace(name);
  label_->get_style_context()->add_class(textStyle);
  const Argb color = salesChannelColor(channel);
  stylePill(*this, *label_, argbToCss(color), argbToCss(color, dark ? 25 : 12), 6, 2,
            badgeWeight(textStyle, 600));
  add(*label_);
}

}  // namespace pdv
