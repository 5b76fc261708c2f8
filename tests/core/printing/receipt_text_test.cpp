#include "core/printing/receipt_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/models/order/order_product.h"

namespace pdv {
namespace receipt_text_test {
namespace {

using Lines = std::vector<std::string>;

TEST(ReceiptText, Latin1SafeAndPrintable) {
  EXPECT_EQ(ReceiptText::latin1Safe(""), "");
  EXPECT_EQ(ReceiptText::latin1Safe("Ação\u00A0d\u00B4a\u2019b \u00BBok\u00AB \u2022 \u20AC 😀 ÿ"),
            "Ação d'a'b \"ok\u00AB . ? ? ÿ");
  EXPECT_EQ(ReceiptText::latin1Safe(std::string("x\xFFy")), "x?y");

  EXPECT_EQ(ReceiptText::printable(std::nullopt), "");
  EXPECT_EQ(ReceiptText::printable(""), "");
  EXPECT_EQ(ReceiptText::printable("a\tb\nc\rd\u00A0e"), "a b c d e");
  EXPECT_EQ(ReceiptText::printable("\u2018x\u201B \u00B4 \u2032 \u201Cy\u201E \u00BB \u2033"),
            "'x' ' ' \"y\" \" \"");
  EXPECT_EQ(ReceiptText::printable("a\u2013b\u2014c\u2212d \u2022 \u2026"), "a-b-c-d . ...");
  // Controls, C1, soft hyphen and emoji go; the rest of Latin-1 stays.
  EXPECT_EQ(ReceiptText::printable("\x01z\x7F\u0085\u00ADw😀 ¡¬®³µº¼ÿ"), "zw ¡¬®³µº¼ÿ");
}

TEST(ReceiptText, Wrap) {
  struct Case {
    std::string text;
    int width;
    int indent;
    Lines lines;
  };
  const Case cases[] = {
      {"   ", 10, 0, {}},
      {"", 10, 0, {}},
      {"abcdefghij", 4, 0, {"abcd", "efgh", "ij"}},
      {"Pizza grande de calabresa", 10, 0, {"Pizza", "grande de", "calabresa"}},
      // Leading spaces hold on the first line only; later lines take the indent.
      {"  um dois tres quatro", 10, 1, {"  um dois", " tres", " quatro"}},
      // Indent limited to half the width.
      {"aaa bbb ccc ddd", 8, 10, {"aaa bbb", "    ccc", "    ddd"}},
      // Runs of white space of any kind are one break; tails are trimmed.
      {"a \t\u00A0 b\n", 10, 0, {"a b"}},
      // A long word after others starts on its own line and is cut there.
      {"ab cdefghijkl", 5, 2, {"ab", "  cde", "  fgh", "  ijk", "  l"}},
      // Width below 1 is 1.
      {"ab", 0, 0, {"a", "b"}},
      // Characters, not bytes.
      {"ção ção", 7, 0, {"ção ção"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("\"" + c.text + "\" at " + std::to_string(c.width));
    EXPECT_EQ(ReceiptText::wrap(c.text, c.width, c.indent), c.lines);
  }
}

TEST(ReceiptText, WrapAfter) {
  struct Case {
    std::string text;
    int width;
    int used;
    std::string first;
    Lines rest;
  };
  const Case cases[] = {
      {"sem cebola bem passado", 20, 6, "sem cebola bem", {"      passado"}},
      // The first word does not fit after the label: all goes below.
      {"paralelepipedo", 20, 8, "", {"        paralelepipe", "        do"}},
      {"", 20, 4, "", {}},
      // No room at all after the used columns: the text starts below,
      // never printing the placeholder.
      {"abc def", 10, 23, "", {"     abc", "     def"}},
      {"abc def", 10, 10, "", {"     abc", "     def"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " used " + std::to_string(c.used));
    const ReceiptText::Continued laid = ReceiptText::wrapAfter(c.text, c.width, c.used);
    EXPECT_EQ(laid.first, c.first);
    EXPECT_EQ(laid.rest, c.rest);
  }
}

TEST(ReceiptText, Rows) {
  // Leaders fill the gap with dots, 31 columns on 32.
  EXPECT_EQ(ReceiptText::row("Subtotal", "50,00", 32, {.leaders = true}),
            Lines{"Subtotal ................ 50,00"});
  // Without leaders the left column is padded: still 31 columns.
  EXPECT_EQ(ReceiptText::row("Subtotal", "50,00", 32), Lines{"Subtotal                  50,00"});
  // A gap of 3 is too small for leaders.
  EXPECT_EQ(ReceiptText::row("abcdefghijklmnopqrstuv", "50,00", 32, {.leaders = true}),
            Lines{"abcdefghijklmnopqrstuv    50,00"});
  // The right text sits on the first line; the left wraps in its column.
  EXPECT_EQ(ReceiptText::row("2x Pizza grande de calabresa", "99,90", 20, {.indent = 3}),
            (Lines{"2x Pizza      99,90", "   grande de", "   calabresa"}));
  // A long right text keeps a 4-column left column: 4 + 1 + 30 = 35.
  const Lines wide = ReceiptText::row("Item", std::string(30, 'x'), 32);
  ASSERT_EQ(wide.size(), 1U);
  EXPECT_EQ(ReceiptText::length(wide[0]), 35U);
  // No left text still prints the right one; leaders need a left text.
  EXPECT_EQ(ReceiptText::row("", "9,00", 12, {.leaders = true}), Lines{"       9,00"});
  EXPECT_EQ(ReceiptText::row("Taxa", "", 12, {.leaders = true}), Lines{"Taxa       "});

  EXPECT_EQ(ReceiptText::center("abc", 8), "  abc   ");
  EXPECT_EQ(ReceiptText::center("abcdef", 4), "abcdef");
  EXPECT_EQ(ReceiptText::center("ção", 5), " ção ");
  // Broken UTF-8 counts a character per stray byte, as it prints.
  EXPECT_EQ(ReceiptText::length("a\xC3\xA7\xA7"
                                "b"),
            4U);
}

TEST(ReceiptText, MoneyPaymentsAndTypes) {
  EXPECT_EQ(ReceiptText::money(0), "0,00");
  EXPECT_EQ(ReceiptText::money(-5), "-0,05");
  EXPECT_EQ(ReceiptText::money(1200000), "12.000,00");
  EXPECT_EQ(ReceiptText::money(100000000), "1.000.000,00");
  EXPECT_EQ(ReceiptText::money(INT64_MIN), "-92.233.720.368.547.758,08");

  EXPECT_EQ(ReceiptText::paymentName("  Cartão da casa ", "credit_card"), "Cartão da casa");
  const std::pair<std::string, std::string> types[] = {{"credit_card", "Crédito"},
                                                       {"debit_card", "Débito"},
                                                       {"money", "Dinheiro"},
                                                       {"pix", "Pix"},
                                                       {"qrcode", "QR Code"},
                                                       {"food_voucher", "Vale Alimentação"},
                                                       {"meal_voucher", "Vale Refeição"},
                                                       {"boleto", "Outro"}};
  for (const auto& [type, name] : types) {
    EXPECT_EQ(ReceiptText::paymentName("  ", type), name);
    EXPECT_EQ(ReceiptText::paymentName(std::nullopt, type), name);
  }

  EXPECT_EQ(ReceiptText::typeLabel("delivery", std::nullopt, std::nullopt), "ENTREGA");
  EXPECT_EQ(ReceiptText::typeLabel("balcony", 3, "x"), "BALCÃO");
  EXPECT_EQ(ReceiptText::typeLabel("takeout", std::nullopt, std::nullopt), "PARA VIAGEM");
  EXPECT_EQ(ReceiptText::typeLabel("table", std::nullopt, std::nullopt), "MESA");
  EXPECT_EQ(ReceiptText::typeLabel("table", 12, std::nullopt), "MESA 12");
  EXPECT_EQ(ReceiptText::typeLabel("command", std::nullopt, " A7 "), "COMANDA A7");
  EXPECT_EQ(ReceiptText::typeLabel("command", std::nullopt, "  "), "COMANDA");
  EXPECT_EQ(ReceiptText::typeLabel("Delivery", std::nullopt, std::nullopt), "PEDIDO");
}

TEST(ReceiptText, PhoneCnpjPlacesAndLists) {
  const std::pair<std::optional<std::string>, std::string> phones[] = {
      {std::nullopt, ""},
      {"   ", ""},
      {"5511987654321", "(11) 98765-4321"},
      {"+55 (11) 3456-7890", "(11) 3456-7890"},
      {"11987654321", "(11) 98765-4321"},
      {"1134567890", "(11) 3456-7890"},
      // 12 digits not starting with 55 and 9 digits stay as typed.
      {" 119876543210 ", "119876543210"},
      {" 98765-4321 ", "98765-4321"},
  };
  for (const auto& [input, output] : phones) {
    EXPECT_EQ(ReceiptText::phone(input), output) << input.value_or("none");
  }
  EXPECT_EQ(ReceiptText::cnpj("12345678000190"), "12.345.678/0001-90");
  EXPECT_EQ(ReceiptText::cnpj("12.345.678/0001-90"), "12.345.678/0001-90");
  EXPECT_EQ(ReceiptText::cnpj(" 1234567800019 "), "1234567800019");
  // A CNPJ with letters is printed in the same form, its letters in upper
  // case.
  EXPECT_EQ(ReceiptText::cnpj("12ABC34501DE35"), "12.ABC.345/01DE-35");
  EXPECT_EQ(ReceiptText::cnpj("12.abc.345/01de-35"), "12.ABC.345/01DE-35");
  EXPECT_EQ(ReceiptText::cnpj("CNPJ 12.345.678/0001-90"), "12.345.678/0001-90");
  EXPECT_EQ(ReceiptText::cnpj("12ABC34501DEXY"), "12ABC34501DEXY") << "no check digits";
  EXPECT_EQ(ReceiptText::cnpj(std::nullopt), "");

  EXPECT_EQ(ReceiptText::cityState(" Santos ", " SP "), "Santos/SP");
  EXPECT_EQ(ReceiptText::cityState("Santos", std::nullopt), "Santos");
  EXPECT_EQ(ReceiptText::cityState("Santos", " "), "Santos");
  EXPECT_EQ(ReceiptText::cityState("  ", "SP"), std::nullopt);

  EXPECT_EQ(ReceiptText::join(" - ", {" Rua A ", std::nullopt, "  ", "10"}), "Rua A - 10");
  EXPECT_EQ(ReceiptText::join(", ", {}), "");
  EXPECT_EQ(ReceiptText::firstFilled({std::nullopt, " ", " apto 3 ", "x"}), "apto 3");
  EXPECT_EQ(ReceiptText::firstFilled({std::nullopt, "\t"}), std::nullopt);
}

TEST(ReceiptText, ReceiptName) {
  struct Case {
    std::optional<std::string> parent;
    std::optional<std::string> name;
    std::optional<std::string> variation;
    std::string printed;
  };
  const Case cases[] = {
      {std::nullopt, "Coca-Cola", std::nullopt, "Coca-Cola"},
      {"Pizza", "Grande", std::nullopt, "Pizza Grande"},
      {"Pizza", "Pizza", std::nullopt, "Pizza"},
      {"Pizza", "Pizza - Grande", "Grande", "Pizza Grande"},
      {std::nullopt, "Açaí", "500 ml", "Açaí 500 ml"},
      {"Açaí", std::nullopt, "Açaí", "Açaí"},
      {std::nullopt, std::nullopt, "Grande", "Grande"},
      {std::nullopt, std::nullopt, std::nullopt, ""},
      {"", "Suco", std::nullopt, "Suco"},
  };
  for (const Case& c : cases) {
    OrderProduct product;
    product.parentName = c.parent;
    product.name = c.name;
    product.gridVariationName = c.variation;
    EXPECT_EQ(ReceiptText::receiptName(product), c.printed) << c.printed;
  }
}

TEST(ReceiptText, TimesAndDashes) {
  using namespace std::chrono;
  const ReceiptText::LocalTime start{date::local_days{date::year{2025} / 3 / 5} + 19h + 5min + 59s};
  EXPECT_EQ(ReceiptText::time(start), "19:05");
  EXPECT_EQ(ReceiptText::stamp(start), "05/03 19:05");
  EXPECT_EQ(ReceiptText::schedule(start, start + 25min), "AGENDADO 05/03 19:05 às 19:30");
  EXPECT_EQ(ReceiptText::schedule(start, start), "AGENDADO 05/03 19:05");
  EXPECT_EQ(ReceiptText::schedule(start, start - 1h), "AGENDADO 05/03 19:05");

  EXPECT_EQ(ReceiptText::dashes(5), "- - -");
  EXPECT_EQ(ReceiptText::dashes(6), "- - -");
  EXPECT_EQ(ReceiptText::dashes(1), "-");
  EXPECT_EQ(ReceiptText::dashes(0), "");
  EXPECT_EQ(ReceiptText::dashes(-3), "");
}

TEST(ReceiptText, FirstNameAndClosingMessage) {
  const std::pair<std::optional<std::string>, std::optional<std::string>> names[] = {
      {"  MARIA DA SILVA", "Maria"},
      {"(joão) pedro", "João"},
      {"ÉDSON", "Édson"},
      {"ÿvonne", "ÿvonne"},
      {"1234 5678", std::nullopt},
      {"12 ana3", "Ana"},
      {std::nullopt, std::nullopt},
      {"😀 Zé", "Zé"},
  };
  for (const auto& [name, first] : names) {
    EXPECT_EQ(ReceiptText::firstName(name), first) << name.value_or("none");
  }

  EXPECT_EQ(ReceiptText::messageTemplate(std::nullopt), "Obrigado, {nome}! Bom apetite :)");
  EXPECT_EQ(ReceiptText::messageTemplate(" \t "), "Obrigado, {nome}! Bom apetite :)");
  EXPECT_EQ(ReceiptText::messageTemplate("  Volte sempre\u2026 "), "Volte sempre...");
  // Cut to 120 characters, then its trailing blank dropped.
  const std::string longTemplate = std::string(119, 'a') + " bbbb";
  EXPECT_EQ(ReceiptText::messageTemplate(longTemplate), std::string(119, 'a'));

  EXPECT_EQ(ReceiptText::customerMessage(std::nullopt, "ANA PAULA"),
            "Obrigado, Ana! Bom apetite :)");
  EXPECT_EQ(ReceiptText::customerMessage("{NOME}, {Nome} e {nome", "ana"), "Ana, Ana e {nome");
  EXPECT_EQ(ReceiptText::customerMessage("Oi {nome}", "4521"), std::nullopt);
  // The template is cut before the name goes in.
  const std::optional<std::string> cut =
      ReceiptText::customerMessage(std::string(115, 'x') + " {nome}", "Bartolomeu");
  EXPECT_EQ(cut, std::string(115, 'x') + " {nom");
}

}  // namespace
}  // namespace receipt_text_test
}  // namespace pdv
