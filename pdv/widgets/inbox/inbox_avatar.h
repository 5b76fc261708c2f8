#pragma once
// The round picture of a conversation's customer: the web photo when the
// conversation carries a usable address for one, else the initials on the
// conversation's own colour.

#include <gtkmm.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/async/alive_token.h"
#include "base/async/task.h"
#include "base/providers/providers.h"
#include "core/net/http_stream_client.h"
#include "core/models/inbox/inbox_conversation.h"
#include "ui/widgets/drawn_area.h"

namespace pdv {

// Loads a photo decoded to fit a square of `size` device pixels; null when
// it cannot be had.
using InboxAvatarImageLoader =
    std::function<Task<std::shared_ptr<GdkPixbuf>>(std::string url, int size)>;

// By default over https only, with a time limit and a size cap, and kept in
// memory per address and size for the life of the process.
extern const Provider<InboxAvatarImageLoader> inboxAvatarImageProvider;
// Where the default loader fetches photos from.
extern const Provider<std::shared_ptr<HttpStreamClient>> inboxAvatarHttpClientProvider;

class InboxAvatar : public DrawnArea {
 public:
  InboxAvatar(ProviderContainer& container, const InboxConversation& conversation, int radius,
              int initialsWeight);

  // Shows another conversation; the picture shown stays until the new one
  // is there.
  void setConversation(const InboxConversation& conversation);
  bool showsPhoto() const { return photo_ != nullptr; }
  const std::string& initials() const { return initials_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  static Task<void> fetch(InboxAvatar* self, AliveToken::Guard guard, InboxAvatarImageLoader loader,
                          std::string url, int size);

  ProviderContainer& container_;
  int radius_;
  int weight_;
  std::string id_;
  std::string initials_;
  std::optional<std::string> photoUrl_;
  std::shared_ptr<GdkPixbuf> photo_;
  AliveToken alive_;
};

}  // namespace pdv
