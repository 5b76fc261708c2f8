/*
 * Reads and writes the medium of a message and extracts a phone number from a contact's vCard.
 * Reading takes each field on its own, so one misfit value does not affect the others. The vCard
 * text is stored as received and is scanned anew each time the phone is asked for.
 */
#include "core/models/inbox/inbox_media.h"

#include <cctype>

#include "core/models/inbox/inbox_fields.h"
#include "core/models/json/record_writer.h"
#include "core/utils/text_utils.h"

namespace pdv {

namespace f = inbox_fields;

namespace {

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes of UTF-8 text can have where char is signed.
bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

InboxMedia InboxMedia::fromJson(const boost::json::object& json) {
  InboxMedia out;
  out.providerRef = f::text(json, "provider_ref");
  out.mime = f::text(json, "mime");
  out.filename = f::text(json, "filename");
  out.duration = f::number(json, "duration");
  out.thumbnail = f::text(json, "thumbnail");
  out.latitude = f::number(json, "latitude");
  out.longitude = f::number(json, "longitude");
  out.name = f::text(json, "name");
  out.address = f::text(json, "address");
  out.live = f::trueOnly(json, "live");
  out.displayName = f::text(json, "display_name");
  out.vcard = f::text(json, "vcard");
  return out;
}

boost::json::object InboxMedia::toJson() const {
  return RecordWriter()
      .text("provider_ref", providerRef)
      .text("mime", mime)
      .text("filename", filename)
      .real("duration", duration)
      .text("thumbnail", thumbnail)
      .real("latitude", latitude)
      .real("longitude", longitude)
      .text("name", name)
      .text("address", address)
      .boolean("live", live)
      .text("display_name", displayName)
      .text("vcard", vcard)
      .take();
}

// The scan works on a view of `vcard`, but the result is a copy that does not depend on this
// object.
std::optional<std::string> InboxMedia::contactPhone() const {
  return vcardPhone(vcard);
}

// For example "item1.TEL;TYPE=CELL:tel:+123" has the name "item1.TEL;TYPE=CELL", which is cut to
// "item1.TEL" and then to "TEL"; the value loses "tel:" and gives "+123". Absent text is scanned
// as one empty line and gives nothing.
std::optional<std::string> vcardPhone(std::optional<std::string_view> text) {
  std::string_view rest = text.value_or(std::string_view{});
  while (true) {
    // Lines end at a line feed, with an optional carriage return before it;
    // a carriage return alone does not end a line.
    const std::size_t feed = rest.find('\n');
    // On the last line `feed` is npos, and substr then takes all that is left.
    std::string_view line = rest.substr(0, feed);
    if (!line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    if (const std::size_t colon = line.find(':'); colon != std::string_view::npos) {
      std::string_view name = line.substr(0, colon);
      // Parameters go first, so that a dot inside one is not taken for the end of the group
      // prefix.
      name = name.substr(0, name.find(';'));
      if (const std::size_t dot = name.rfind('.'); dot != std::string_view::npos) {
        name.remove_prefix(dot + 1);
      }
      if (equalsIgnoringCase(trimUnicodeSpace(name), "TEL")) {
        std::string_view value = trimUnicodeSpace(line.substr(colon + 1));
        if (value.size() >= 4 && equalsIgnoringCase(value.substr(0, 4), "tel:")) {
          value.remove_prefix(4);
        }
        // A TEL line without a value does not end the search; a later one may still give the
        // number.
        if (!value.empty()) {
          return std::string(value);
        }
      }
    }
    // Must come before the step below: npos + 1 wraps to 0, so nothing would be removed and the
    // loop would never end.
    if (feed == std::string_view::npos) {
      return std::nullopt;
    }
    rest.remove_prefix(feed + 1);
  }
}

}  // namespace pdv
