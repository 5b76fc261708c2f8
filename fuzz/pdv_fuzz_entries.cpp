/*
 * Feeds one fuzz input at a time to the readers of outside replies and files, checks what they
 * return against a rule and reports a mismatch through broken(). An input without the expected
 * outer shape ends its entry early, and most of the reading runs inside allowingRefusals. Where
 * one entry covers several kinds of reply, kindAndBody splits the input and the kind picks the
 * reader. Inbox records and the update manifest are also written out and read again, and must
 * compare equal. The install marker entry works through files in the data folder, so it clears
 * them before the next input.
 */
#include "fuzz/pdv_fuzz_entries.h"

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <chrono>
#include <optional>
#include <string>

#include "base/encoding/base64.h"
#include "core/app/app_paths.h"
#include "core/inbox/whatsapp_text.h"
#include "core/models/fiscal/fiscal_document_model.h"
#include "core/models/json/json_text.h"
#include "core/models/order/order_model.h"
#include "core/sync/rpc_result.h"
#include "pdv/fiscal/fiscal_cli_service.h"
#include "pdv/fiscal/fiscal_contingency_signer.h"
#include "pdv/inbox/inbox_calls.h"
#include "pdv/location/location_calls.h"
#include "pdv/location/via_cep_service.h"
#include "pdv/printing/print_client_cli_service.h"
#include "pdv/store_status/ifood_status.h"
#include "fuzz/fuzz_scratch.h"
#include "pdv/update/install_attempt_log.h"
#include "pdv/update/update_address.h"
#include "pdv/update/update_manifest.h"
#include "pdv/update/version_compare.h"
#include "pdv/workflow/ifood_dispute_service.h"

namespace pdv::fuzz {

namespace {

// A message's text through every formatting the conversation view applies.
void formatInboxText(const std::optional<std::string>& text) {
  if (!text) {
    return;
  }
  (void)whatsAppPlain(*text);
  // Splitting into link segments may not lose, add or reorder a character: "call " and "5551" must
  // join to "call 5551", and a dropped space is already a fault.
  std::string joined;
  for (const InboxLinkSegment& segment : inboxLinkSegments(*text)) {
    joined += segment.text;
  }
  if (joined != *text) {
    broken("the link segments of a message do not make up its text", *text + "\n" + joined);
  }
  // One default style fills both style arguments. The callback returns an empty std::function,
  // which would throw if something called it.
  const InboxTextStyle style;
  (void)whatsAppSpans(
      *text, style, [](const std::string&) { return std::function<void()>(); }, style);
}

// The inbox keeps what it read in its written form (the conversation list
// and the threads it shows again): it must read back as it was.
template <class T>
void expectReadsBack(std::string_view kind, const T& record) {
  // T needs toJson, a static fromJson that takes an object, and an operator==; the check sees no
  // more differences than that operator does.
  const boost::json::object written = record.toJson();
  bool same = false;
  try {
    same = T::fromJson(written) == record;
  } catch (const std::exception& e) {
    // The text read here came from toJson of a record already accepted, so an exception is a fault
    // and not a refusal. It is caught here, before the enclosing allowingRefusals could see it.
    broken(std::string("a written ") + std::string(kind) + " does not read back: " + e.what(),
           toJsonText(written));
  }
  if (!same) {
    broken(std::string("a written ") + std::string(kind) + " reads back as another",
           toJsonText(written));
  }
}

void formatInboxMessages(const std::vector<InboxMessage>& messages) {
  for (const InboxMessage& message : messages) {
    formatInboxText(message.text);
    expectReadsBack("inbox message", message);
  }
}

// Picks the reader by the call's name; a name without a branch reads nothing. Messages,
// conversations and customer summaries must read back equal, while instances and ignored numbers
// are only written out.
void readInboxData(std::string_view call, const boost::json::object& data) {
  if (call == "instances") {
    for (const InboxInstance& instance : readInboxInstancesReply(data)) {
      (void)toJsonText(instance.toJson());
    }
  } else if (call == "conversations") {
    for (const InboxConversation& conversation : readInboxConversationsReply(data)) {
      expectReadsBack("inbox conversation", conversation);
    }
  } else if (call == "messages") {
    formatInboxMessages(readInboxMessagesReply(data).messages);
  } else if (call == "message") {
    // Wrapped in a list of one, so a single message gets the same text and read-back checks as a
    // whole thread.
    formatInboxMessages({InboxMessage::fromJson(data)});
  } else if (call == "conversation") {
    expectReadsBack("inbox conversation", InboxConversation::fromJson(data));
  } else if (call == "start") {
    const InboxStarted started = readInboxStartReply(data);
    expectReadsBack("inbox conversation", started.conversation);
    formatInboxMessages({started.message});
  } else if (call == "find") {
    (void)readInboxFindReply(data);
  } else if (call == "link-order") {
    (void)readInboxLinkOrderReply(data);
  } else if (call == "ignored-list") {
    for (const InboxIgnoredNumber& number : readInboxIgnoredListReply(data)) {
      (void)toJsonText(number.toJson());
    }
  } else if (call == "ignored") {
    (void)toJsonText(InboxIgnoredNumber::fromJson(data).toJson());
  } else if (call == "customer-summary") {
    expectReadsBack("customer summary", CustomerSummary::fromJson(data));
  }
}

// The image's base64 text must be the one encoding of the bytes it decoded
// to, give or take the padding.
void expectOneEncoding(const std::string& text, const Bytes& bytes) {
  const std::string encoded = base64Encode(bytes);
  // The byte "M" encodes to "TQ==", so the texts "TQ", "TQ=" and "TQ==" pass: each is a prefix of
  // the encoding with only "=" left over. "TR==" fails, though a lenient decoder could turn it
  // into the same byte by ignoring the spare bits.
  const bool padded = encoded.size() >= text.size() && encoded.starts_with(text) &&
                      encoded.find_first_not_of('=', text.size()) == std::string::npos;
  if (!padded) {
    broken("an evidence image decoded from a text that is not its encoding", text + "\n" + encoded);
  }
}

void checkDisputeImages(const boost::json::array& objects) {
  const std::vector<DisputeImageEntry> decoded = decodeDisputeImages(objects);
  // The loop below uses positions in objects to index decoded, so the counts have to agree before
  // it starts.
  if (decoded.size() != objects.size()) {
    broken("the evidence images decoded are not one per image", toJsonText(objects));
  }
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Elements must be objects by now; readDisputeReply filters the list before calling.
    const boost::json::object& image = objects[i].get_object();
    const boost::json::value* base64 = image.if_contains("base64");
    // Decoded bytes imply that "base64" was present and a string, which the dereference relies on.
    // An image whose "base64" is missing or null may have neither bytes nor an error.
    if (decoded[i].bytes) {
      expectOneEncoding(std::string(base64->as_string()), *decoded[i].bytes);
    } else if (base64 != nullptr && !base64->is_null() && !decoded[i].error) {
      broken("an evidence image that did not decode has no error", toJsonText(image));
    }
  }
}

}  // namespace

void readUpdateManifest(std::string_view input) {
  const std::optional<boost::json::object> body = objectOf(input);
  if (!body) {
    return;
  }
  allowingRefusals([&] {
    const UpdateManifest manifest = UpdateManifest::fromJson(*body);
    (void)isAllowedUpdateAddress(manifest.url);
    // Both parts of the name come from the manifest, so a separator in either must not survive
    // into the file name.
    const std::string file = updateFileName(manifest.url, manifest.version);
    if (!isPlainFileName(file)) {
      broken("the download's file name is not one plain name", file);
    }
    (void)parseSemver(manifest.version);
    (void)isNewerVersion(manifest.version, "0.1.0");
    (void)isNewerVersion("0.1.0", manifest.version);
    // The manifest is kept in its written form while an update waits.
    const std::string written = toJsonText(manifest.toJson());
    // Goes through the text rather than the JSON object, so escaping and number formatting are
    // covered by the comparison too.
    const std::optional<boost::json::object> again = objectOf(written);
    if (!again || !(UpdateManifest::fromJson(*again) == manifest)) {
      broken("a written manifest does not read back", written);
    }
  });
}

void readFiscalSignerReply(std::string_view input) {
  const std::optional<boost::json::object> reply = FiscalCliService::parseReply(input);
  if (!reply) {
    return;
  }
  // A reply without an object under "document" has nothing to store, so the entry ends here.
  const auto* document = reply->if_contains("document");
  if (document == nullptr || !document->is_object()) {
    return;
  }
  allowingRefusals([&] {
    // The order and the allocated document carry matching fixed ids; only the signer's document
    // varies with the input.
    OrderModel order;
    order.id = "o1";
    order.tenantId = "t1";
    order.storeId = "s1";
    FiscalDocumentModel allocated;
    allocated.id = "f1";
    allocated.tenantId = "t1";
    allocated.storeId = "s1";
    allocated.orderId = "o1";
    // A fixed instant instead of the clock, so an input gives the same record on every run.
    const UtcTime now{std::chrono::milliseconds(1'700'000'000'000)};
    const FiscalDocumentModel stored = FiscalContingencySigner::documentFrom(
        document->get_object(), order, std::string("35240000000000000000650010000000011000000010"),
        allocated, now);
    roundTripRecord("fiscal-documents", stored.toJson());
  });
}

void readPrintClientAnswer(std::string_view input) {
  allowingRefusals([&] { (void)readCheckUpdateOutput(input); });
}

void readLocationReply(std::string_view input) {
  const std::optional<KindAndBody> parts = kindAndBody(input);
  if (!parts) {
    return;
  }
  // A postal-code body may be any JSON value, since fromReply takes a value; the other kinds need
  // an object and go through objectOf below.
  if (parts->kind == "cep") {
    boost::system::error_code error;
    const boost::json::value reply = boost::json::parse(parts->body, error);
    if (error) {
      return;
    }
    allowingRefusals([&] {
      if (const std::optional<ViaCepResult> found = ViaCepResult::fromReply(reply)) {
        (void)toJsonText(found->toJson());
      }
    });
    return;
  }
  const std::optional<boost::json::object> data = objectOf(parts->body);
  if (!data) {
    return;
  }
  allowingRefusals([&] {
    if (parts->kind == "freight") {
      const FreightQuoteOutcome outcome = readFreightQuoteReply(true, *data);
      // The outcome is a variant, and only its FreightQuoted alternative has a quote to write out.
      if (const auto* quoted = std::get_if<FreightQuoted>(&outcome)) {
        (void)toJsonText(quoted->quote.toJson());
      }
    } else if (parts->kind == "geocode") {
      if (const std::optional<GeocodeHit> hit = readGeocodeReply(true, *data)) {
        (void)toJsonText(hit->toJson());
      }
    }
  });
}

void readInboxReply(std::string_view input) {
  const std::optional<KindAndBody> parts = kindAndBody(input);
  if (!parts) {
    return;
  }
  const std::optional<boost::json::object> data = objectOf(parts->body);
  if (!data) {
    return;
  }
  allowingRefusals([&] {
    try {
      parseInboxReply([&] {
        readInboxData(parts->kind, *data);
        // Only gives the lambda a value to return; the result of parseInboxReply is dropped.
        return 0;
      });
    } catch (const InboxFailure&) {
      // The call's own failure: the reply was refused.
    }
  });
}

void readDisputeReply(std::string_view input) {
  const std::optional<boost::json::object> frame = objectOf(input);
  if (!frame) {
    return;
  }
  allowingRefusals([&] {
    const RpcResult reply = RpcResult::fromReply(*frame);
    const DisputeActionResult outcome = DisputeActionResult::from(reply);
    // Checked in both directions: a refused reply may not turn into a success, nor an accepted one
    // into a failure.
    if (outcome.ok != reply.success) {
      broken("a dispute answer's outcome differs from its reply", toJsonText(*frame));
    }
    const boost::json::value* images = reply.data.if_contains("images");
    if (!reply.success || images == nullptr || !images->is_array()) {
      return;
    }
    // The objects of the list, as the download hands them to its worker.
    boost::json::array objects;
    // Elements that are not objects are dropped, so a list of two objects and a number must decode
    // to two entries.
    for (const boost::json::value& image : images->get_array()) {
      if (image.is_object()) {
        objects.push_back(image);
      }
    }
    checkDisputeImages(objects);
  });
}

void readInstallMarker(std::string_view input) {
  const std::size_t newline = input.find('\n');
  // Without a newline, find gives npos and substr keeps the whole input as the marker; no log is
  // written then. A trailing newline writes an empty log.
  const std::string_view marker = input.substr(0, newline);
  (void)scratchFolder();
  const std::filesystem::path data = AppPaths::dataDir();
  const std::filesystem::path markerFile = data / "install-attempt.json";
  const std::filesystem::path installerLog = data / "installer.log";
  writeScratchFile(markerFile, marker);
  if (newline != std::string_view::npos) {
    writeScratchFile(installerLog, input.substr(newline + 1));
  }
  constexpr std::string_view running = "3.22.0";
  // Stays false for a marker that is not a JSON object, or whose "version" is missing, not a
  // string or another version.
  bool namesRunning = false;
  if (const std::optional<boost::json::object> object = objectOf(marker)) {
    const boost::json::value* version = object->if_contains("version");
    namesRunning = version != nullptr && version->is_string() && version->get_string() == running;
  }
  const bool failed = InstallAttemptLog::reconcile(running);
  // The two must be opposites, so equality is the fault. A marker naming "3.22.0" must give failed
  // == false; "3.21.0" or unreadable text must give true.
  if (failed == namesRunning) {
    broken(failed ? "an install of the running version counts as failed"
                  : "an install of another version counts as applied",
           marker);
  }
  // Must hold for either outcome: a marker left behind would be reconciled again at the next
  // start.
  if (std::filesystem::exists(markerFile) || std::filesystem::exists(installerLog)) {
    broken("the install marker or the installer log is left after a start", marker);
  }
  // The notes of earlier inputs are not this one's business.
  std::filesystem::remove(data / "update-errors.log");
}

void readMarketplaceStatus(std::string_view input) {
  boost::system::error_code error;
  // The error code overload reports malformed text instead of throwing, so such input just ends
  // the entry.
  const boost::json::value reply = boost::json::parse(input, error);
  if (error) {
    return;
  }
  allowingRefusals([&] {
    if (const std::optional<IfoodStatus> status = IfoodStatus::fromMerchantStatusReply(reply)) {
      (void)status->hasNotice();
    }
  });
}

}  // namespace pdv::fuzz
