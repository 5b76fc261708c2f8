#pragma once

#include <boost/json/object.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace pdv {

// The medium a message carries: a file (picture, audio, video, document,
// sticker), a shared location or a shared contact. Never fails to read;
// every field may be absent.
struct InboxMedia {
  std::optional<std::string> providerRef;
  std::optional<std::string> mime;
  std::optional<std::string> filename;
  // Seconds of audio or video.
  std::optional<double> duration;
  // Base64 image data of a preview.
  std::optional<std::string> thumbnail;
  std::optional<double> latitude;
  std::optional<double> longitude;
  // Name and address of a shared location.
  std::optional<std::string> name;
  std::optional<std::string> address;
  bool live = false;
  // Name and vCard of a shared contact.
  std::optional<std::string> displayName;
  std::optional<std::string> vcard;

  static InboxMedia fromJson(const boost::json::object& json);
  boost::json::object toJson() const;

  // The first telephone number of the shared contact's vCard.
  std::optional<std::string> contactPhone() const;

  friend bool operator==(const InboxMedia&, const InboxMedia&) = default;
};

// The first telephone number of a vCard text: the value of the first TEL
// line (parameters and group prefix ignored, a "tel:" prefix dropped) that
// is not empty.
std::optional<std::string> vcardPhone(std::optional<std::string_view> text);

}  // namespace pdv
