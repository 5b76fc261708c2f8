// The WhatsApp inbox: its records, the remote calls' failure mapping and
// reply reading, number options and phone display, message formatting,
// palette and avatar rules.

#include <boost/json.hpp>

#include "core/exceptions/app_exception.h"
#include "core/inbox/inbox_number_options.h"
#include "core/inbox/inbox_palette.h"
#include "core/inbox/inbox_phone.h"
#include "core/inbox/whatsapp_text.h"
#include "core/models/inbox/customer_summary.h"
#include "core/models/inbox/inbox_conversation.h"
#include "core/models/inbox/inbox_fields.h"
#include "core/models/inbox/inbox_ignored_number.h"
#include "core/models/inbox/inbox_instance.h"
#include "core/models/inbox/inbox_message.h"
#include "pdv/inbox/inbox_calls.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_inbox_options.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

template <class T>
json::array toJsonList(const std::vector<T>& records) {
  json::array out;
  for (const T& record : records) {
    out.push_back(record.toJson());
  }
  return out;
}

const json::array& listArgument(const json::value& value, const char* what) {
  if (!value.is_array()) {
    throw UsageError(std::string("expected a list of ") + what);
  }
  return value.get_array();
}

json::object optionJson(const InboxNumberOption& option) {
  json::array instances;
  for (const std::string& instance : option.instances) {
    instances.push_back(json::string(instance));
  }
  return json::object{{"key", option.key},
                      {"label", option.label},
                      {"phone", option.phone ? json::value(*option.phone) : json::value(nullptr)},
                      {"instances", std::move(instances)}};
}

// A style from {"fontWeight", "italic", "decoration": ["underline", …],
// "fontFamily", "color": "#RRGGBB"}.
InboxTextStyle styleFrom(const std::optional<json::object>& json) {
  InboxTextStyle style;
  if (!json) {
    return style;
  }
  if (const auto* weight = json->if_contains("fontWeight"); weight && weight->is_int64()) {
    style.fontWeight = static_cast<int>(weight->get_int64());
  }
  if (const auto* italic = json->if_contains("italic"); italic && italic->is_bool()) {
    style.italic = italic->get_bool();
  }
  if (const auto* decoration = json->if_contains("decoration");
      decoration && decoration->is_array()) {
    unsigned bits = kDecorationNone;
    for (const auto& name : decoration->get_array()) {
      bits |= name == "underline"     ? kDecorationUnderline
              : name == "overline"    ? kDecorationOverline
              : name == "lineThrough" ? kDecorationLineThrough
                                      : kDecorationNone;
    }
    style.decoration = bits;
  }
  if (const auto* family = json->if_contains("fontFamily"); family && family->is_string()) {
    style.fontFamily = std::string(family->get_string());
  }
  if (const auto* color = json->if_contains("color"); color && color->is_string()) {
    const std::string text(color->get_string());
    style.color =
        0xFF000000u | static_cast<Argb>(std::stoul(text.substr(text.find('#') + 1), nullptr, 16));
  }
  return style;
}

json::object styleJson(const InboxTextStyle& style) {
  json::object out;
  if (style.fontWeight) {
    out["fontWeight"] = *style.fontWeight;
  }
  if (style.italic) {
    out["italic"] = *style.italic;
  }
  if (style.decoration) {
    json::array names;
    for (const auto& [bit, name] :
         {std::pair{kDecorationUnderline, "underline"}, std::pair{kDecorationOverline, "overline"},
          std::pair{kDecorationLineThrough, "lineThrough"}}) {
      if ((*style.decoration & bit) != 0) {
        names.push_back(json::string(name));
      }
    }
    out["decoration"] = std::move(names);
  }
  if (style.fontFamily) {
    out["fontFamily"] = *style.fontFamily;
  }
  if (!style.fontFamilyFallback.empty()) {
    json::array fallbacks;
    for (const auto& family : style.fontFamilyFallback) {
      fallbacks.push_back(json::string(family));
    }
    out["fontFamilyFallback"] = std::move(fallbacks);
  }
  if (style.color) {
    out["color"] = argbToHex(*style.color);
  }
  return out;
}

json::object paletteJson(const InboxPalette& palette) {
  return json::object{
      {"wall", argbToHex(palette.wall)},
      {"incomingBubble", argbToHex(palette.incomingBubble)},
      {"outgoingBubble", argbToHex(palette.outgoingBubble)},
      {"ink", argbToHex(palette.ink)},
      {"muted", argbToHex(palette.muted)},
      {"accent", argbToHex(palette.accent)},
      {"chip", argbToHex(palette.chip)},
      {"chipInk", argbToHex(palette.chipInk)},
      {"selectedTile", json::object{{"color", argbToHex(palette.selectedTile.color)},
                                    {"opacity", palette.selectedTile.opacityPercent}}},
      {"alert", argbToHex(palette.alert)},
      {"alertInk", argbToHex(palette.alertInk)},
  };
}

// The result of one inbox call read from its reply data, in the records'
// JSON form.
json::value parsedReply(std::string_view operation, const json::object& data) {
  if (operation == "instances") {
    return toJsonList(readInboxInstancesReply(data));
  }
  if (operation == "conversations") {
    return toJsonList(readInboxConversationsReply(data));
  }
  if (operation == "messages") {
    const InboxMessagePage page = readInboxMessagesReply(data);
    return json::object{
        {"messages", toJsonList(page.messages)},
        {"nextBefore", page.nextBefore ? json::value(*page.nextBefore) : json::value(nullptr)}};
  }
  if (operation == "send") {
    return InboxMessage::fromJson(data).toJson();
  }
  if (operation == "start") {
    const InboxStarted started = readInboxStartReply(data);
    return json::object{{"conversation", started.conversation.toJson()},
                        {"message", started.message.toJson()}};
  }
  if (operation == "read" || operation == "resolve" || operation == "bot") {
    return InboxConversation::fromJson(data).toJson();
  }
  if (operation == "find") {
    const auto found = readInboxFindReply(data);
    return found ? json::value(found->toJson()) : json::value(nullptr);
  }
  if (operation == "linkOrder") {
    return readInboxLinkOrderReply(data);
  }
  if (operation == "ignoredList") {
    return toJsonList(readInboxIgnoredListReply(data));
  }
  if (operation == "ignoredAddPhone") {
    return InboxIgnoredNumber::fromJson(data).toJson();
  }
  if (operation == "ignoredRemove") {
    return nullptr;
  }
  if (operation == "customerSummary") {
    return CustomerSummary::fromJson(data).toJson();
  }
  throw UsageError("unknown inbox operation " + std::string(operation));
}

}  // namespace

InboxNumberOption probeInboxNumberOption(const json::object& json) {
  InboxNumberOption option;
  option.key = inbox_fields::text(json, "key").value_or("");
  option.label = inbox_fields::text(json, "label").value_or("");
  option.phone = inbox_fields::text(json, "phone");
  if (const auto* instances = json.if_contains("instances");
      instances != nullptr && instances->is_array()) {
    for (const auto& instance : instances->get_array()) {
      if (instance.is_string()) {
        option.instances.insert(std::string(instance.get_string()));
      }
    }
  }
  return option;
}

void registerInboxEntries(ProbeRegistry& registry) {
  registry.addRecord<InboxConversation>("InboxConversation");
  registry.addRecord<InboxMessage>("InboxMessage");
  registry.addRecord<InboxMedia>("InboxMedia");
  registry.addRecord<InboxInstance>("InboxInstance");
  registry.addRecord<InboxIgnoredNumber>("InboxIgnoredNumber");
  registry.addRecord<CustomerSummary>("CustomerSummary");
  registry.addRecord<CustomerRecentOrder>("CustomerRecentOrder");
  registry.addRecord<CustomerTopProduct>("CustomerTopProduct");

  registry.addFunction("vcardPhone",
                       [](std::optional<std::string> text) { return vcardPhone(text); });
  registry.addFunction("InboxMedia.contactPhone", [](json::object media) {
    return InboxMedia::fromJson(media).contactPhone();
  });
  registry.addFunction("InboxInstance.label", [](json::object instance) {
    return InboxInstance::fromJson(instance).label();
  });
  // The second argument holds "customerAvatarUrl" when the value is given
  // (null clears it).
  registry.addFunction("InboxConversation.copyWith", [](json::object conversation,
                                                        json::object changes) {
    const InboxConversation read = InboxConversation::fromJson(conversation);
    const auto* url = changes.if_contains("customerAvatarUrl");
    if (url == nullptr) {
      return read.copyWith().toJson();
    }
    return read
        .copyWith(url->is_string() ? std::optional<std::string>(url->get_string()) : std::nullopt)
        .toJson();
  });
  registry.addFunction("InboxMessage.copyWith", [](json::object message, std::string status) {
    return InboxMessage::fromJson(message).copyWith(inboxMessageStatusFromWire(status)).toJson();
  });

  registry.addFunction("inboxFormatPhone", [](std::string text) { return inboxFormatPhone(text); });
  // Store names come as an object from store id to name.
  registry.addFunction("inboxNumberOptions", [](json::value instances,
                                                std::optional<std::string> activeStoreId,
                                                std::optional<json::object> storeNames) {
    std::vector<InboxInstance> read;
    for (const auto& instance : listArgument(instances, "instances")) {
      read.push_back(InboxInstance::fromJson(instance.as_object()));
    }
    const InboxStoreName storeName = [names = storeNames.value_or(json::object{})](
                                         std::string_view id) {
      const auto* name = names.if_contains(id);
      return name != nullptr && name->is_string() ? std::optional<std::string>(name->get_string())
                                                  : std::nullopt;
    };
    json::array out;
    for (const auto& option : inboxNumberOptions(read, activeStoreId, storeName)) {
      out.push_back(optionJson(option));
    }
    return json::value(std::move(out));
  });
  registry.setRequiredArity("inboxNumberOptions", 1);
  registry.addFunction(
      "InboxNumberOption.matches", [](json::object option, json::object conversation) {
        return probeInboxNumberOption(option).matches(InboxConversation::fromJson(conversation));
      });

  registry.addFunction("whatsAppSpans", [](std::string text, std::optional<json::object> linkStyle,
                                           std::optional<json::object> quoteMarkStyle) {
    json::array out;
    for (const WhatsAppSpan& span :
         whatsAppSpans(text, styleFrom(linkStyle), nullptr, styleFrom(quoteMarkStyle))) {
      json::object part{{"text", span.text}, {"style", styleJson(span.style)}};
      if (span.link) {
        part["link"] = *span.link;
      }
      if (span.handCursor) {
        part["cursor"] = "hand";
      }
      out.push_back(std::move(part));
    }
    return json::value(std::move(out));
  });
  registry.setRequiredArity("whatsAppSpans", 1);
  registry.addFunction("whatsAppPlain", [](std::string text) { return whatsAppPlain(text); });
  registry.addFunction("inboxLinkSegments", [](std::string text) {
    json::array out;
    for (const InboxLinkSegment& segment : inboxLinkSegments(text)) {
      json::object piece{{"text", segment.text}};
      if (segment.uri) {
        piece["uri"] = *segment.uri;
      }
      out.push_back(std::move(piece));
    }
    return json::value(std::move(out));
  });

  registry.addFunction("InboxPalette.forTheme",
                       [](bool dark) { return paletteJson(InboxPalette::forTheme(dark)); });
  registry.addFunction("InboxPalette.avatarFor", [](std::string key) {
    const InboxAvatarColor color = InboxPalette::avatarFor(key);
    return json::object{{"background", argbToHex(color.background)},
                        {"foreground", argbToHex(color.foreground)}};
  });
  registry.addFunction("inboxIsLoadableAvatarUrl", [](std::optional<std::string> text) {
    return text && inboxIsLoadableAvatarUrl(*text);
  });

  registry.addFunction("InboxService._failure", [](std::optional<std::string> code,
                                                   std::optional<std::string> message) {
    const InboxFailure failure = inboxFailureFor(code.value_or(""), message.value_or(""));
    return json::object{{"code", inboxFailureCodeName(failure.code())},
                        {"message", failure.message()},
                        {"text", failure.what()}};
  });
  registry.setRequiredArity("InboxService._failure", 0);
  // A failed reading prints {"code": "internal", "message": …} and exits 3.
  registry.addFunction("InboxService._parse", [](std::string operation, json::object data) {
    try {
      return parseInboxReply([&] { return parsedReply(operation, data); });
    } catch (const InboxFailure& failure) {
      throw AppException(failure.message(), std::string(inboxFailureCodeName(failure.code())));
    }
  });
}

}  // namespace pdv::probe
