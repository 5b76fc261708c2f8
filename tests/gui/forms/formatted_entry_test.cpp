// Every formatter of the program on a real entry, typed key by key through
// GTK's key handling: the text shown and where the caret ends. GTK moves the
// caret after an insertion on its own, so what a formatter asks for only
// holds when the shared path hands it back to GTK.
#include "pdv/widgets/forms/formatted_entry.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pdv/editor/cart_dialog_rules.h"
#include "pdv/input/currency_field_rules.h"
#include "pdv/input/input_masks.h"
#include "pdv/widgets/kit/currency_text_field.h"
#include "tests/gui/support/typed_keys.h"
#include "tests/gui/support/widget_fixture.h"

namespace pdv {
namespace formatted_entry_test {
namespace {

std::shared_ptr<const TextInputFormatter> shared(const TextInputFormatter& formatter) {
  return {std::shared_ptr<const TextInputFormatter>{}, &formatter};
}

struct TypingCase {
  const char* field;
  std::function<void(Gtk::Entry&)> attach;
  const char* keys;
  const char* shown;
  int caret;
};

void phone(Gtk::Entry& e) {
  attachFormatter(e, shared(InputMasks::phone()), nullptr);
}
void document(Gtk::Entry& e) {
  attachFormatter(e, shared(InputMasks::document()), nullptr);
}
void zipCode(Gtk::Entry& e) {
  attachFormatter(e, InputMasks::zipCode(), nullptr);
}
void date(Gtk::Entry& e) {
  attachFormatter(e, InputMasks::date(), nullptr);
}
void money(Gtk::Entry& e) {
  attachFormatter(e, &CurrencyFieldRules::apply, nullptr);
}
void percent(Gtk::Entry& e) {
  attachFormatter(e, std::make_shared<DigitAmountFormatter>(2, 10000), nullptr);
}

const std::vector<TypingCase>& typingCases() {
  static const std::vector<TypingCase> cases{
      {"phone", phone, "11912345678", "(11) 91234-5678", 15},
      {"phone, country code", phone, "5511912345678", "(11) 91234-5678", 15},
      {"phone, two digits put in the middle", phone, "1123456789⇱→→→→→98", "(11) 98234-5678", 7},
      {"phone, last digit taken back", phone, "11912345678⌫", "(11) 91234-567", 14},
      {"CPF", document, "52998224725", "529.982.247-25", 14},
      {"CNPJ", document, "112223330001819", "11.222.333/0001-81", 18},
      {"CEP", zipCode, "05422012", "05422-012", 9},
      {"CEP, three digits taken back", zipCode, "05422012⌫⌫⌫", "05422", 5},
      {"CEP, all replaced", zipCode, "05422012Ⓐ13083", "13083", 5},
      {"date", date, "01022024", "01/02/2024", 10},
      {"date, a digit changed in the middle", date, "01022024⇱→→→→⌫3", "01/32/2024", 4},
      {"money", money, "123456", "1.234,56", 8},
      {"money, a digit in front still ends at the right", money, "1234⇱5", "512,34", 6},
      {"money, the last digit taken back", money, "123⌫", "0,12", 4},
      {"money, everything deleted", money, "12Ⓐ⌫", "", 0},
      {"percent", percent, "1250", "12,50", 5},
      {"percent, capped", percent, "10001", "100,00", 6},
  };
  return cases;
}

class FormattedEntryTest : public test::WidgetFixture {
 protected:
  FormattedEntryTest() { showInWindow(box_, 480, 120); }

  Gtk::Box box_{Gtk::ORIENTATION_VERTICAL, 8};
};

TEST_F(FormattedEntryTest, TypedKeysLandWhereTheFormatterPutsTheCaret) {
  for (const TypingCase& row : typingCases()) {
    SCOPED_TRACE(std::string(row.field) + ": " + row.keys);
    Gtk::Entry entry;
    row.attach(entry);
    box_.pack_start(entry, false, false);
    entry.show();
    settle();
    test::typeKeysInto(entry, row.keys);
    settle();
    EXPECT_EQ(entry.get_text().raw(), row.shown);
    EXPECT_EQ(entry.get_position(), row.caret);
    box_.remove(entry);
  }
}

TEST_F(FormattedEntryTest, ChangesAreReportedFormattedAndCodeSetsTextThroughTheFormatter) {
  Gtk::Entry entry;
  std::vector<std::string> reported;
  attachFormatter(entry, InputMasks::zipCode(), [&] { reported.push_back(entry.get_text()); });
  box_.pack_start(entry, false, false);
  entry.show();
  settle();
  test::typeKeysInto(entry, "0542");
  EXPECT_EQ(reported, (std::vector<std::string>{"0", "05", "054", "0542"}));
  reported.clear();
  test::typeKeysInto(entry, "20");
  EXPECT_EQ(reported, (std::vector<std::string>{"05422", "05422-0"}));

  // Text set by code is masked too, and the caret stands at its end.
  reported.clear();
  entry.set_text("13083970");
  settle();
  EXPECT_EQ(entry.get_text().raw(), "13083-970");
  EXPECT_EQ(entry.get_position(), 9);
  EXPECT_EQ(reported.back(), "13083-970");
}

// The money field rewritten by its owner from inside its change callback (a
// payment capped at what is left to pay): the caret follows the owner's text.
TEST_F(FormattedEntryTest, MoneyFieldRewrittenByItsOwnerKeepsTheCaretAtTheEnd) {
  CurrencyTextFieldOptions options;
  CurrencyTextField* field = nullptr;
  bool rewriting = false;
  options.onChanged = [&](const std::string&) {
    if (rewriting || field->cents() <= 10000) {
      return;
    }
    rewriting = true;
    field->setText("100,00");
    field->entry().set_position(-1);
    rewriting = false;
  };
  CurrencyTextField money(options);
  field = &money;
  box_.pack_start(money, false, false);
  money.show_all();
  settle();
  test::typeKeysInto(money.entry(), "9999");
  EXPECT_EQ(money.text(), "99,99");
  test::typeKeysInto(money.entry(), "9");
  EXPECT_EQ(money.text(), "100,00");
  EXPECT_EQ(money.entry().get_position(), 6);
  test::typeKeysInto(money.entry(), "⌫⌫5");
  EXPECT_EQ(money.text(), "10,05") << "the typed digit joins at the right";
  EXPECT_EQ(money.entry().get_position(), 5);
  box_.remove(money);
}

}  // namespace
}  // namespace formatted_entry_test
}  // namespace pdv
