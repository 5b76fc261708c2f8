/*
 * Builds the fixed sample documents and renders them as tickets. One JSON literal is the root of
 * them all: the table order is the delivery order with keys changed and removed, and the table
 * bill is made of two such table orders. The JSON builders feed the model builders, and
 * renderComandaSample picks the model and the formatter call from the via and the sample. A change
 * to the literal therefore shows up in every sample, and the amounts derived from it have to be
 * kept in step.
 */
#include "core/printing/comanda_sample.h"

#include <array>
#include <utility>

#include "core/models/json/json_text.h"
#include "core/printing/comanda_layout.h"

namespace pdv {

namespace {

namespace json = boost::json;

// The delivery order; its figures add up: 25390 of lines + 800 freight
// - 1000 discount - 500 campaign = 24690, paid with 310 of change.
constexpr std::string_view kComandaDeliverySample = R"({
  "id": "o-entrega-completa",
  "tenant_id": "t1",
  "store_id": "s1",
  "saleschannel": "pdv",
  "type": "delivery",
  "control": "11",
  "branch": {"id": "s1", "name": "TESTE DE IMPRESSÃO", "cnpj": "12345678000190",
             "whatsapp": "16999990000"},
  "user": {"id": "u1", "name": "Caixa 1"},
  "customer": {"customer_id": "cu1", "name": "Cliente Exemplo de Nome Comprido",
               "phone": "16999990000"},
  "shipping_address": {"street": "Rua Principal do Bairro Exemplo", "number": "1500",
                       "complement": "Bloco B, apartamento 32",
                       "reference": "Em frente à padaria Pão Quente",
                       "neighborhood": "Centro", "place_name": "Jardim Paulista",
                       "city": "Querana", "state": "SP"},
  "freight": {"freight_id": "f1", "name": "Jardim Paulista", "price_cents": 800},
  "courier": {"courier_id": "co1", "name": "Entregador Exemplo"},
  "payments": [
    {"type": "money", "payment_name": "Dinheiro", "amount_request_cents": 14690,
     "amount_paid_cents": 15000},
    {"type": "credit_card", "payment_name": "Cartão de crédito", "brand": "Visa",
     "amount_request_cents": 10000, "amount_paid_cents": 10000}
  ],
  "observation": "Interfone quebrado, ligar quando chegar. Cuidado com o cachorro no portão.",
  "discount_cents": 1000,
  "sub_total_cents": 25390,
  "total_price_cents": 24690,
  "created_at": "2026-10-09T21:35:00Z",
  "updated_at": "2026-10-09T21:35:00Z",
  "items": [
    {"id": "i1", "quantity": 1,
     "product": {"product_id": "p-calabresa", "parent_name": "Pizza Calabresa",
                 "grid_variation_name": "Grande", "price_cents": 6000, "un": "UN"},
     "complements": [{"complement_id": "cp-borda", "name": "Borda de Catupiry",
                      "price_cents": 1000, "quantity": 1}],
     "compositions": [{"product_composition_id": "pc1", "ingredient_id": "ing-cebola",
                       "ingredient_name": "Cebola", "removed": true}],
     "observation": "metade com cebola e metade sem pimentão, bem assada",
     "sub_total_cents": 7000, "total_price_cents": 7000},
    {"id": "i2", "quantity": 1,
     "product": {"product_id": "p-tres-carnes", "parent_name": "Pizza Três Carnes",
                 "grid_variation_name": "Grande", "price_cents": 3250, "un": "UN"},
     "divider": {"divider_id": "dv1", "code": "d1", "quantity": 2},
     "sub_total_cents": 3250, "total_price_cents": 3250},
    {"id": "i3", "quantity": 1,
     "product": {"product_id": "p-francesa", "parent_name": "Pizza Francesa",
                 "grid_variation_name": "Grande", "price_cents": 3250, "un": "UN"},
     "divider": {"divider_id": "dv1", "code": "d1", "quantity": 2},
     "compositions": [{"product_composition_id": "pc2", "ingredient_id": "ing-azeitona",
                       "ingredient_name": "Azeitona", "removed": true}],
     "sub_total_cents": 3250, "total_price_cents": 3250},
    {"id": "i4", "quantity": 1,
     "product": {"product_id": "p-poke", "name": "Poke de Salmão", "price_cents": 5500,
                 "un": "UN"},
     "questions": [{"product_question_id": "q1", "name": "Ponto do arroz",
                    "product_question_option_id": "q1o2", "option_label": "Bem cozido"}],
     "compositions_grouped": [
       {"name": "Proteína", "items": [
         {"product_composition_group_item_id": "g1", "ingredient_id": "ing-salmao",
          "ingredient_name": "Salmão em cubos", "quantity": 1, "price_cents": 0}]},
       {"name": "Acompanhamentos", "items": [
         {"product_composition_group_item_id": "g2", "ingredient_id": "ing-sunomono",
          "ingredient_name": "Sunomono", "quantity": 2, "price_cents": 0},
         {"product_composition_group_item_id": "g3", "ingredient_id": "ing-manga",
          "ingredient_name": "Manga", "quantity": 1, "price_cents": 0}]}],
     "complements": [{"complement_id": "ing-sunomono", "name": "Sunomono", "price_cents": 0,
                      "quantity": 2},
                     {"complement_id": "cp-shoyu", "name": "Shoyu", "price_cents": 0,
                      "quantity": 1}],
     "campaign": {"discount_cents": 500},
     "sub_total_cents": 5500, "total_price_cents": 5000},
    {"id": "k1", "quantity": 1,
     "product": {"product_id": "p-xburguer", "name": "X-Burguer Duplo", "price_cents": 2490,
                 "un": "UN"},
     "combo": {"combo_id": "cb1", "code": "k1", "name": "Combo Casal", "item_id": "ci1",
               "item_name": "X-Burguer Duplo"},
     "compositions": [{"product_composition_id": "pc3", "ingredient_id": "ing-picles",
                       "ingredient_name": "Picles", "removed": true}],
     "sub_total_cents": 2490, "total_price_cents": 2490},
    {"id": "k2", "quantity": 1,
     "product": {"product_id": "p-batata", "name": "Batata Frita Média", "price_cents": 1500,
                 "un": "UN"},
     "combo": {"combo_id": "cb1", "code": "k1", "name": "Combo Casal", "item_id": "ci2",
               "item_name": "Batata Frita Média"},
     "observation": "Sem sal",
     "sub_total_cents": 1500, "total_price_cents": 1500},
    {"id": "i5", "quantity": 4,
     "product": {"product_id": "p-lata", "name": "Refrigerante Lata 350ml", "price_cents": 600,
                 "un": "UN"},
     "sub_total_cents": 2400, "total_price_cents": 2400}
  ],
  "scheduling": {"delivery_start_at": "2026-10-10T22:00:00Z",
                 "delivery_end_at": "2026-10-10T22:30:00Z",
                 "release_at": "2026-10-10T21:15:00Z"}
})";

// Parses the literal on each call, so the caller owns the result. The at and as_object calls throw
// if the literal loses its items or stops being an object, so a bad edit fails here rather than
// giving a partial sample.
json::object comandaDeliverySampleJson() {
  json::object order = parseJsonText(kComandaDeliverySample).as_object();
  // The literal leaves the line timestamps out, and every line gets the same ones here: 21:30,
  // five minutes before the order's own 21:35.
  for (json::value& item : order.at("items").as_array()) {
    item.as_object()["created_at"] = "2026-10-09T21:30:00Z";
    item.as_object()["updated_at"] = "2026-10-09T21:30:00Z";
  }
  return order;
}

// Only what differs from the delivery order is written here. The items, branch, user, order note
// and discount are inherited, so both samples exercise the same order lines.
json::object comandaTableSampleJson() {
  json::object order = comandaDeliverySampleJson();
  order["id"] = "o-mesa-exemplo";
  order["type"] = "table";
  order["control"] = "58";
  order["table"] = {{"table_id", "tb4"}, {"number", 4}, {"observation", "Cliente da janela"}};
  // These keys belong to a delivered and paid order. Erasing them, rather than setting them to
  // null, leaves the document as if they had never been written.
  for (const char* key :
       {"customer", "shipping_address", "freight", "courier", "scheduling", "payments"}) {
    order.erase(key);
  }
  // The inherited total includes 800 of freight, which was just erased, so it is computed again:
  // 25390 - 1000 = 24390. Both operands must be stored as signed integers for as_int64 to accept
  // them.
  order["total_price_cents"] =
      order.at("sub_total_cents").as_int64() - order.at("discount_cents").as_int64();
  return order;
}

}  // namespace

// The switch has no default, so a compiler can warn when a new sample is not handled. The return
// after it serves only values outside the enumeration.
std::string_view comandaSampleName(ComandaSample sample) {
  switch (sample) {
    case ComandaSample::delivery:
      return "delivery";
    case ComandaSample::table:
      return "table";
    case ComandaSample::tableBill:
      return "tableBill";
  }
  return "delivery";
}

// Searches by comparing against comandaSampleName, so each spelling exists in one place. The match
// is exact: "tableBill" is found, "tablebill" gives nullopt. A new sample has to be added to this
// list as well, or its name will not be recognised.
std::optional<ComandaSample> comandaSampleFromName(std::string_view name) {
  for (ComandaSample sample :
       {ComandaSample::delivery, ComandaSample::table, ComandaSample::tableBill}) {
    if (comandaSampleName(sample) == name) {
      return sample;
    }
  }
  return std::nullopt;
}

// These are display texts; comandaSampleFromName does not accept them.
std::string_view comandaSampleLabel(ComandaSample sample) {
  switch (sample) {
    case ComandaSample::delivery:
      return "Entrega";
    case ComandaSample::table:
      return "Mesa";
    case ComandaSample::tableBill:
      return "Conta da mesa";
  }
  return "Entrega";
}

// A table bill is not a single order, so where one order is needed the table order takes its
// place. The other samples map to themselves.
ComandaSample comandaSampleOrderFor(ComandaSample sample) {
  return sample == ComandaSample::tableBill ? ComandaSample::table : sample;
}

// Everything but delivery gets the table order, so the table bill works here without being mapped
// first.
json::object comandaSampleOrderJson(ComandaSample sample) {
  return sample == ComandaSample::delivery ? comandaDeliverySampleJson() : comandaTableSampleJson();
}

// The model is read from the JSON form instead of being filled in by hand, so the two forms of a
// sample cannot drift apart.
OrderModel comandaSampleOrder(ComandaSample sample) {
  return OrderModel::fromJson(comandaSampleOrderJson(sample));
}

json::object comandaSampleTableBillJson() {
  json::object first = comandaTableSampleJson();
  // The table sample sits at table 4. Both orders of the bill have to name table 12, matching the
  // number at the top of the document, so the id and number are overwritten while the table's
  // observation stays.
  first["table"].as_object()["table_id"] = "tb12";
  first["table"].as_object()["number"] = 12;

  // Starts from a fresh table sample, not from a copy of the first order, so the whole table
  // object is replaced below.
  json::object second = comandaTableSampleJson();
  second["id"] = "o-mesa-exemplo-2";
  second["control"] = "59";
  second["table"] = {{"table_id", "tb12"}, {"number", 12}, {"observation", "Segunda pessoa"}};
  second["created_at"] = "2026-10-09T21:52:00Z";
  json::array& items = second["items"].as_array();
  // The last line, the four cans, is copied out first because the assignment that follows replaces
  // the array it lives in. Reordering the literal's items would change which line ends up here.
  json::value cans = items.back();
  items = json::array{std::move(cans)};
  // The inherited amounts describe the full order. With one line left they become 4 x 600 = 2400,
  // without discount.
  second["discount_cents"] = 0;
  second["sub_total_cents"] = 2400;
  second["total_price_cents"] = 2400;
  // Only the first order of the bill keeps an order note.
  second.erase("observation");

  // Both orders are moved into the result and must not be used afterwards. Their position in the
  // array puts the full order before the small one.
  return {{"table", {{"number", 12}}},
          {"orders", json::array{std::move(first), std::move(second)}}};
}

TableBill comandaSampleTableBill() {
  return TableBill::fromPrintJson(comandaSampleTableBillJson());
}

// The values repeat the branch and user of the delivery literal, so a change to one needs the same
// change in the other.
ReceiptHeader comandaSampleHeader() {
  return ReceiptHeader{.storeName = "TESTE DE IMPRESSÃO",
                       .cnpj = "12345678000190",
                       .whatsapp = "16999990000",
                       .userName = "Caixa 1"};
}

// Only the two named fields are overridden; the rest comes from a default-constructed
// PrinterStyle, not from the settings of a real printer.
PrinterStyle comandaSampleStyle(std::int64_t trailingFeed, bool dotLeaders) {
  return PrinterStyle{}.copyWith({.dotLeaders = dotLeaders, .trailingFeed = trailingFeed});
}

// Any via other than "production" is treated as the customer copy, including an unknown or empty
// one.
RenderedReceipt renderComandaSample(std::string_view via, ComandaSample sample,
                                    const TicketPrinter& printer) {
  const ReceiptHeader header = comandaSampleHeader();
  const bool production = via == ComandaLayout::kProductionVia;
  // The bill exists only on the customer copy. With the production via this branch is skipped and
  // the mapping below supplies the table order instead.
  if (sample == ComandaSample::tableBill && !production) {
    return BluetoothPrintFormatter::renderTableBill(comandaSampleTableBill(), header, printer);
  }
  const OrderModel order = comandaSampleOrder(comandaSampleOrderFor(sample));
  if (production) {
    return BluetoothPrintFormatter::renderProductionTicket(order, header, printer,
                                                           std::string("Teste"));
  }
  return BluetoothPrintFormatter::renderOrderTicket(order, header, printer);
}

}  // namespace pdv
