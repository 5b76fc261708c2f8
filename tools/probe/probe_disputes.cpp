// The marketplace drawers' pure rules: the iFood dispute drawer's texts,
// when its answer may be sent and what the answer carries, the evidence
// pictures' accepted formats and caps. A dispute is the handshake object in
// its stored form; a form is {choice, acceptReason, acceptDetails,
// amountText, minutes, delayReason, rejectReason}.

#include <boost/json/array.hpp>

#include "base/encoding/base64.h"
#include "core/models/order/order_handshake.h"
#include "core/models/order/order_model.h"
#include "pdv/dispute/dispute_image_rules.h"
#include "pdv/dispute/handshake_dispute_rules.h"
#include "pdv/workflow/ifood_dispute_service.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

using boost::json::object;

// A missing key, a null and a value of another type all give an empty result. An empty text is
// kept as a text, so "not given" and "given but blank" stay different for the callers that care.
std::optional<std::string> probeFormText(const object& form, const char* key) {
  const boost::json::value* value = form.if_contains(key);
  if (value == nullptr || !value->is_string()) {
    return std::nullopt;
  }
  return std::string(value->as_string());
}

// Builds the form the drawer would hold. Fields left out keep the state of an untouched form, so a
// partial object is enough to try one rule. Only a wrong choice is an error.
DisputeForm probeDisputeForm(const object& json) {
  DisputeForm form;
  // Without a choice the form keeps its default, which allows asking whether an answer can be sent
  // before anything is picked.
  if (const auto choice = probeFormText(json, "choice")) {
    if (*choice == "accept") {
      form.choice = DisputeChoice::accept;
    } else if (*choice == "alternative") {
      form.choice = DisputeChoice::alternative;
    } else if (*choice == "reject") {
      form.choice = DisputeChoice::reject;
    } else {
      // A choice that is present but misspelt would otherwise look like no choice at all and give
      // a misleading answer.
      throw UsageError("choice is accept, alternative or reject");
    }
  }
  form.acceptReason = probeFormText(json, "acceptReason");
  // The free-text fields fall back to an empty text, whereas acceptReason and delayReason stay
  // optional, so for those two an absent value can be told from a blank one.
  form.acceptDetails = probeFormText(json, "acceptDetails").value_or("");
  form.amountText = probeFormText(json, "amountText").value_or("");
  // Only an integer is taken. A text such as "30" or a fraction such as 30.5 leaves the minutes as
  // they are in a new form.
  if (const boost::json::value* minutes = json.if_contains("minutes");
      minutes != nullptr && minutes->is_int64()) {
    form.minutes = minutes->as_int64();
  }
  form.delayReason = probeFormText(json, "delayReason");
  form.rejectReason = probeFormText(json, "rejectReason").value_or("");
  return form;
}

}  // namespace

// Every entry that needs a dispute reads it anew from the JSON it is given, so no answer or choice
// carries over from one call to the next.
void registerDisputeEntries(ProbeRegistry& registry) {
  registry.addFunction("HandshakeDisputeDrawer.subtitle",
                       [](std::string type) { return disputeSubtitle(type); });
  registry.addFunction("HandshakeDisputeDrawer.resolved",
                       [](std::string status) { return disputeResolvedText(status); });
  registry.addFunction("HandshakeDisputeDrawer.optionTitles", [](object handshake) {
    const OrderHandshake dispute = OrderHandshake::fromJson(handshake);
    // A dispute without a type is treated as one with an empty type, so the subtitle rule still
    // gets a text.
    const std::string type = dispute.type.value_or("");
    const std::string alt = disputeAltType(dispute);
    // The reject title is null when disputeDelayAlt holds for the dispute. The key is present
    // either way, so the caller reads one fixed set of keys.
    object out{{"accept", disputeAcceptTitle(dispute)},
               {"acceptSubtitle", disputeAcceptSubtitle(type)},
               {"reject", disputeDelayAlt(dispute) ? boost::json::value(nullptr)
                                                   : boost::json::value(disputeRejectTitle(dispute))}};
    // Both titles depend on the alternative's type, so they are filled in only when the dispute
    // has an alternative. Otherwise "alternative" is null and "alternativeSubtitle" is left out.
    if (disputeAlternative(dispute) != nullptr) {
      out["alternative"] = disputeAlternativeTitle(alt);
      out["alternativeSubtitle"] = disputeAlternativeSubtitle(alt);
    } else {
      out["alternative"] = nullptr;
    }
    return out;
  });
  registry.addFunction("HandshakeDisputeDrawer.parseCents",
                       [](std::string text) { return disputeParseCents(text); });
  // Takes the same two arguments as the answer entry below, so one dispute and form can be run
  // through both to compare whether sending is allowed with what would be sent.
  registry.addFunction("HandshakeDisputeDrawer.canSubmit", [](object handshake, object form) {
    return disputeCanSubmit(OrderHandshake::fromJson(handshake), probeDisputeForm(form));
  });
  registry.addFunction("HandshakeDisputeDrawer.answer", [](object handshake, object form) {
    const std::optional<DisputeAnswer> answer =
        disputeAnswer(OrderHandshake::fromJson(handshake), probeDisputeForm(form));
    // No answer for this dispute and form is a normal result and is returned as null.
    if (!answer) {
      return boost::json::value(nullptr);
    }
    object out{{"action", answer->action},
               {"disputeId", answer->disputeId},
               {"localStatus", answer->localStatus},
               {"successText", answer->successText}};
    // From here on a field is added only when the answer carries it. An absent key therefore means
    // that the rule set nothing, and an amount of 0 that was set still appears as 0.
    if (answer->reason) {
      out["reason"] = *answer->reason;
    }
    if (answer->detailReason) {
      out["detailReason"] = *answer->detailReason;
    }
    // The alternative's id and type are plain fields without an empty state, so the action decides
    // whether they are shown. For accept and reject they would only add values with no meaning.
    if (answer->action == "ifood-dispute-alternative") {
      out["alternativeId"] = answer->alternativeId;
      out["alternativeType"] = answer->alternativeType;
    }
    if (answer->amountCents) {
      out["amountCents"] = *answer->amountCents;
    }
    if (answer->additionalTimeInMinutes) {
      out["additionalTimeInMinutes"] = *answer->additionalTimeInMinutes;
    }
    if (answer->additionalTimeReason) {
      out["additionalTimeReason"] = *answer->additionalTimeReason;
    }
    return boost::json::value(std::move(out));
  });
  // The remote call an alternative answer makes, without sending it:
  // {"call": "ifood-dispute-alternative", "params": {…}}. The three last
  // arguments may be left out.
  registry.addFunction(
      "IFoodDisputeService.submitAlternative",
      [](std::string disputeId, std::string alternativeId, std::string alternativeType,
         std::optional<std::int64_t> amountCents,
         std::optional<std::int64_t> additionalTimeInMinutes,
         std::optional<std::string> additionalTimeReason) {
        return object{{"call", "ifood-dispute-alternative"},
                      {"params", disputeAlternativeParams(disputeId, alternativeId, alternativeType,
                                                          amountCents, additionalTimeInMinutes,
                                                          additionalTimeReason)}};
      });
  // With three arguments the amount, the extra time and its reason are all empty. To pass the
  // reason alone, the two before it have to be given as null.
  registry.setRequiredArity("IFoodDisputeService.submitAlternative", 3);
  registry.addFunction("HandshakeDisputeDrawer.evidenceUrls", [](object handshake) {
    // The addresses keep the order in which the rule returns them, and a dispute without evidence
    // gives an empty array, not null.
    boost::json::array urls;
    for (const std::string& url : disputeEvidenceUrls(OrderHandshake::fromJson(handshake))) {
      urls.emplace_back(url);
    }
    return boost::json::value(std::move(urls));
  });
  registry.addFunction("HandshakeDisputeDrawer.itemName", [](object order, std::string uniqueId) {
    return disputeItemName(OrderModel::fromJson(order), uniqueId);
  });
  // The bytes as Base64.
  registry.addFunction("disputeImageFormat", [](std::string base64) {
    const std::optional<Bytes> bytes = base64Decode(base64);
    // Text that cannot be decoded is reported as a wrong argument, so it is not mistaken for a
    // picture whose format is unknown.
    if (!bytes) {
      throw UsageError("expected Base64");
    }
    return disputeImageFormat(*bytes);
  });
  registry.addFunction("disputeImageDimensionsAllowed",
                       [](std::int64_t width, std::int64_t height) {
                         // The limit is checked on the 64-bit values, before the casts. A width of
                         // 4294967297 cast to int would become 1 and could pass as a tiny picture;
                         // here it is refused first. Sides within the limit go on to the real
                         // rule, which also decides on zero and negative ones.
                         if (width > kDisputeImageMaxSide || height > kDisputeImageMaxSide) {
                           return false;
                         }
                         return disputeImageDimensionsAllowed(static_cast<int>(width),
                                                              static_cast<int>(height));
                       });
}

}  // namespace pdv::probe
