#include "pdv/inbox/inbox_gate.h"

#include <gio/gio.h>

#include <algorithm>

#include "base/router/location.h"
#include "core/inbox/utf16_text.h"
#include "core/inbox/web_address.h"
#include "core/logging/logger.h"
#include "core/providers/core_providers.h"
#include "pdv/inbox/inbox_service.h"

namespace pdv {

namespace {

bool gateServes(const InboxInstance& instance, const std::string& storeId) {
  return instance.storeIds.empty() ||
         std::find(instance.storeIds.begin(), instance.storeIds.end(), storeId) !=
             instance.storeIds.end();
}

std::shared_ptr<spdlog::logger> inboxLinkLog() {
  return createLogger("InboxLink");
}

struct InboxLinkLaunch {
  Completer<bool> done;

  static void finished(GObject*, GAsyncResult* result, gpointer data) {
    std::unique_ptr<InboxLinkLaunch> launch(static_cast<InboxLinkLaunch*>(data));
    GError* error = nullptr;
    const bool opened = g_app_info_launch_default_for_uri_finish(result, &error) != FALSE;
    if (error != nullptr) {
      inboxLinkLog()->warn("Inbox link did not open: {}", error->message);
      g_error_free(error);
    }
    launch->done.complete(opened);
  }
};

}  // namespace

std::string inboxChatbotAddress(std::string_view panelBase, std::string_view chatbotId) {
  std::string base(panelBase);
  while (!base.empty() && base.back() == '/') {
    base.pop_back();
  }
  // A query component's encoding also escapes "/", "?" and "#", so the id
  // stays one path segment.
  std::string segment =
      chatbotId.empty() ? std::string("new") : Location::encodeQueryComponent(chatbotId);
  // "." and ".." would name another page of the panel.
  if (segment == "." || segment == "..") {
    segment = segment == "." ? "%2E" : "%2E%2E";
  }
  return base + "/integrations/chatbot/" + segment;
}

InboxConnectionGate evaluateInboxConnection(const std::vector<InboxInstance>& instances,
                                            const std::optional<std::string>& storeId,
                                            std::string_view panelBase) {
  if (!storeId) {
    return {};
  }
  const InboxInstance* explicitOne = nullptr;
  const InboxInstance* firstServing = nullptr;
  for (const InboxInstance& instance : instances) {
    if (!gateServes(instance, *storeId)) {
      continue;
    }
    if (instance.connected.value_or(true)) {
      return {};
    }
    if (firstServing == nullptr) {
      firstServing = &instance;
    }
    if (explicitOne == nullptr && !instance.storeIds.empty()) {
      explicitOne = &instance;
    }
  }
  if (firstServing == nullptr) {
    return {.disconnected = false, .show = true, .target = inboxChatbotAddress(panelBase, "")};
  }
  const InboxInstance& chosen = explicitOne != nullptr ? *explicitOne : *firstServing;
  return {.disconnected = true,
          .show = true,
          .target = inboxChatbotAddress(panelBase, chosen.chatbotId)};
}

InboxConnectionGate InboxConnectionGateNotifier::build(Ref& ref) {
  storeId_ = ref.watch(activeStoreIdProvider);
  panelBase_ = ref.read(appConfigProvider).syncConfig.webPanelUrl;
  return {};
}

Task<void> InboxConnectionGateNotifier::check() {
  const AliveToken::Guard guard = aliveGuard();
  const std::optional<std::string> storeId = storeId_;
  const std::string panelBase = panelBase_;
  std::shared_ptr<InboxService> service = ref().read(inboxServiceProvider);
  std::vector<InboxInstance> instances;
  try {
    instances = co_await service->instances();
  } catch (const std::exception&) {
    // The gate keeps what it showed; the next check tries again.
    co_return;
  }
  if (!guard.alive()) {
    co_return;
  }
  setState(evaluateInboxConnection(instances, storeId, panelBase));
}

const NotifierProvider<InboxConnectionGateNotifier> inboxConnectionGateProvider{
    "inboxConnectionGateProvider"};

InboxConnectionLink inboxLinkOf(const std::optional<SyncConnectionState>& state) {
  if (!state) {
    return InboxConnectionLink::offline;
  }
  switch (*state) {
    case SyncConnectionState::realtime:
      return InboxConnectionLink::live;
    case SyncConnectionState::reconnecting:
    case SyncConnectionState::connecting:
    case SyncConnectionState::authenticating:
    case SyncConnectionState::authenticated:
    case SyncConnectionState::syncing:
      return InboxConnectionLink::reconnecting;
    case SyncConnectionState::disconnected:
    case SyncConnectionState::error:
      break;
  }
  return InboxConnectionLink::offline;
}

Task<bool> openInboxExternalLink(std::string uri) {
  const auto address = parseWebAddress(toUtf16(uri));
  if (!address || !address->hasAuthority || (address->scheme != u"http" && address->scheme != u"https")) {
    inboxLinkLog()->warn("Inbox link did not open: only web addresses are opened");
    co_return false;
  }
  auto* launch = new InboxLinkLaunch();
  Task<bool> opened = launch->done.task();
  g_app_info_launch_default_for_uri_async(address->uri.c_str(), nullptr, nullptr,
                                          &InboxLinkLaunch::finished, launch);
  co_return co_await opened;
}

const Provider<InboxExternalLink> inboxExternalLinkProvider{
    "inboxExternalLinkProvider",
    [](Ref&) -> InboxExternalLink { return [](std::string uri) { return openInboxExternalLink(std::move(uri)); }; }};

}  // namespace pdv
