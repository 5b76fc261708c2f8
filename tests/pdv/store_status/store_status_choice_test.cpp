/*
 * These tests follow a store leg's status change from the operator's switch to the text the
 * operator reads. In the first test, choiceForSwitch turns a leg's status and the wanted position
 * into a choice, storeLegPatchFor turns that into a patch, and setStoreStatusParams turns the
 * patch into the call's JSON. The second feeds replies to readSetStoreStatusReply and checks the
 * exceptions and their messages. No server or clock takes part: each case builds its own input.
 */
#include "pdv/store_status/store_status_choice.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "core/models/json/json_format_error.h"
#include "core/models/json/json_text.h"

namespace pdv {
namespace store_status_choice_test {
namespace {

// Builds a leg from the four facts the cases vary. The shift and the next change share one epoch
// time, since these cases depend on whether they are present, not on when they fall.
StoreLegStatus leg(bool isAuto, bool within, bool shiftsToday, bool change) {
  StoreLegStatus out;
  out.isAuto = isAuto;
  out.withinShift = within;
  const StoreDateTime someTime(date::locate_zone("America/Sao_Paulo"), date::sys_seconds{});
  if (shiftsToday) {
    out.todayShifts.push_back(StoreShiftWindow{"18:00", "23:00", someTime, someTime});
  }
  if (change) {
    out.nextChange = StoreScheduleChange{someTime, true};
  }
  return out;
}

TEST(StoreStatusChoice, SwitchAndPatchGiveTheCallsParameters) {
  struct Case {
    const char* what;
    StoreLegStatus status;
    bool wanted;
    StoreStatusChoice choice;
    const char* params;
  };
  // Each row is traced to the exact parameters. The third and last rows both switch on an
  // automatic leg outside its hours: with a change ahead the result is an override that stays in
  // auto, but with no shift and no change the leg goes to manual.
  const Case cases[] = {
      {"automatic, inside its shift, switched off", leg(true, true, true, true), false,
       StoreStatusChoice::autoOverride,
       R"({"storeId":"s1","deliveryStatus":"closed","deliveryStatusMode":"auto"})"},
      {"automatic, outside its shifts, switched off", leg(true, false, true, true), false,
       StoreStatusChoice::automatic, R"({"storeId":"s1","deliveryStatusMode":"auto"})"},
      {"automatic, outside, switched on with a change ahead", leg(true, false, false, true), true,
       StoreStatusChoice::autoOverride,
       R"({"storeId":"s1","deliveryStatus":"opened","deliveryStatusMode":"auto"})"},
      {"manual switched on", leg(false, false, false, false), true, StoreStatusChoice::opened,
       R"({"storeId":"s1","deliveryStatus":"opened","deliveryStatusMode":"manual"})"},
      {"manual switched off inside a shift", leg(false, true, true, false), false,
       StoreStatusChoice::closed,
       R"({"storeId":"s1","deliveryStatus":"closed","deliveryStatusMode":"manual"})"},
      {"automatic without hours, switched on", leg(true, false, false, false), true,
       StoreStatusChoice::opened,
       R"({"storeId":"s1","deliveryStatus":"opened","deliveryStatusMode":"manual"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StoreStatusChoice choice = choiceForSwitch(c.status, c.wanted);
    EXPECT_EQ(storeStatusChoiceName(choice), storeStatusChoiceName(c.choice));
    // The status is passed because autoOverride means the opposite of the schedule: closed within
    // a shift, opened outside one.
    const auto patch = storeLegPatchFor(choice, &c.status);
    ASSERT_TRUE(patch);
    EXPECT_EQ(toJsonText(setStoreStatusParams(StoreLeg::delivery, *patch, "s1")), c.params);
  }
  // Without a status there is no schedule answer to reverse, so no patch comes back.
  EXPECT_EQ(storeLegPatchFor(StoreStatusChoice::autoOverride, nullptr), std::nullopt);
  // An absent status leaves its key out of the payload altogether, and the leg supplies the key
  // prefix.
  EXPECT_EQ(toJsonText(StoreLegPatch{std::nullopt, "auto"}.payload(StoreLeg::balcony)),
            R"({"balconyStatusMode":"auto"})");
  EXPECT_EQ(toJsonText(StoreLegPatch{"opened", "manual"}.payload(StoreLeg::balcony)),
            R"({"balconyStatus":"opened","balconyStatusMode":"manual"})");
}

TEST(StoreStatusChoice, RepliesAndTheirMessages) {
  // Returns the exception by value so that each case can check its code, message and displayed
  // text after the catch.
  const auto refusal = [](std::optional<std::string> code, std::optional<std::string> message) {
    try {
      readSetStoreStatusReply(false, {}, code, message);
    } catch (const StoreStatusException& e) {
      return e;
    }
    ADD_FAILURE() << "no exception";
    return StoreStatusException(std::nullopt, "");
  };
  const StoreStatusException forbidden = refusal("forbidden", "Sem permissão");
  EXPECT_STREQ(forbidden.what(), "StoreStatusException: Sem permissão (code: forbidden)");
  EXPECT_EQ(storeStatusErrorMessage(forbidden),
            "Você não tem permissão para mudar o status da loja.");
  EXPECT_EQ(storeStatusErrorMessage(refusal("not_connected", "x")),
            "Sem conexão com o servidor. Reconecte para mudar o status.");
  const StoreStatusException timeout = refusal("timeout", std::nullopt);
  EXPECT_EQ(timeout.message(), "Store status update failed");
  EXPECT_EQ(storeStatusErrorMessage(timeout), "Não foi possível atualizar o status da loja.");

  try {
    // A reply marked successful still fails when its store object is empty, and it carries no
    // code.
    readSetStoreStatusReply(true, {}, std::nullopt, std::nullopt);
    ADD_FAILURE() << "no exception";
  } catch (const StoreStatusException& e) {
    EXPECT_EQ(e.code(), std::nullopt);
    EXPECT_STREQ(e.what(), "StoreStatusException: Store status response had no store (code: null)");
    EXPECT_EQ(storeStatusErrorMessage(e), "Não foi possível atualizar o status da loja.");
  }
  // An object with only an id is not empty, so it gets as far as being read as a store and fails
  // there with a different exception type.
  EXPECT_THROW(readSetStoreStatusReply(true, {{"id", "s1"}}, std::nullopt, std::nullopt),
               JsonFormatError);
}

}  // namespace
}  // namespace store_status_choice_test
}  // namespace pdv
