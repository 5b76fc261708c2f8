// A delivery ticket of about 40 printed lines written with the receipt writer
// at 48 and 64 columns (the widths of 80 mm paper in the normal and the
// compact font), then read back by the paper preview's projection. Beside
// them the floor: a bare copy of the same bytes, which neither rendering nor
// parsing can beat.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "core/printing/block_style.h"
#include "core/printing/escpos_projection.h"
#include "core/printing/receipt_text.h"
#include "core/printing/receipt_writer.h"

namespace {

using pdv::BlockHighlight;
using pdv::BlockSize;
using pdv::ReceiptText;
using pdv::ReceiptWriter;
using pdv::escpos::PosAlign;

// Builds the ticket from fixed texts, the footer's date included, so two calls with the same width
// work from the same input and the render, projection and copy runs can be compared. The amounts
// agree with each other: the items add up to the subtotal, and fee, discount and change follow
// from it.
pdv::Bytes deliveryTicket(int cols) {
  // The compact font is chosen above 48 columns: 48 itself stays normal and 64 is compact. The
  // texts are UTF-8 while cp850 holds an accented letter such as the ô of Antônio in one byte, so
  // text and printed bytes differ in length.
  ReceiptWriter w =
      ReceiptWriter::forProfile(pdv::PrinterCharset::cp850(), {.cols = cols, .compact = cols > 48});
  w.reset();
  w.block("storeHeader", [&] {
    w.line("PIZZARIA BOA MASSA",
           {.align = PosAlign::center, .style = ReceiptWriter::sized(BlockSize::tall)});
    w.line("CNPJ " + ReceiptText::cnpj("12345678000190"), {.align = PosAlign::center});
    w.line(ReceiptText::phone("5511987654321"), {.align = PosAlign::center});
  });
  w.block("control",
          [&] { w.reverseBar("PEDIDO 1234", ReceiptWriter::sized(BlockSize::large, true)); });
  w.block("title", [&] { w.row("ENTREGA", "19:05", {.style = {.bold = true}}); });
  w.block("customer", [&] {
    w.line("Cliente: Maria Aparecida da Silva");
    w.line("Tel: " + ReceiptText::phone("11987654321"));
  });
  w.block("address", [&] {
    // At 69 characters this address is longer than a line at either width.
    w.line("Rua Professor Doutor Antônio de Almeida Prado, 1234, apto 56, bloco B", {.indent = 2});
    w.line("Jardim Paulista - São Paulo/SP");
  });
  w.block("orderNote", [&] {
    w.note("OBS", "Tocar o interfone duas vezes; troco para 100", BlockHighlight::marker, {}, 2);
  });
  w.heavyRule();
  // Prices are 4990 times i, so six items give 4990 * 21 = 104790, the subtotal below. Items 3 and
  // 6 also carry a note.
  for (int i = 1; i <= 6; ++i) {
    w.block("items", [&] {
      // The label alone is 50 characters, more than a 48-column line holds but less than a
      // 64-column one, so the two widths lay this row out differently.
      w.row(std::to_string(i) + "x Pizza grande meia calabresa meia quatro queijos",
            ReceiptText::money(4990L * i), {.money = true, .style = {.bold = true}});
      w.line("+ Borda recheada de catupiry", {.indent = 4});
      w.line("- sem cebola", {.indent = 4});
      if (i % 3 == 0) {
        w.note("Obs", "bem passada, cortar em 12 pedaços", BlockHighlight::tag, {}, 2);
      }
    });
  }
  w.lightRule();
  w.block("values", [&] {
    w.row("Subtotal", ReceiptText::money(104790), {.money = true});
    w.row("Taxa de entrega", ReceiptText::money(800), {.money = true});
    w.row("Desconto", "-" + ReceiptText::money(1000), {.money = true});
  });
  w.block("total", [&] {
    // 104790 + 800 - 1000 = 104590. Changing an item price, the fee or the discount means changing
    // this literal too, as nothing here computes it.
    w.fitRow("TOTAL", "R$ " + ReceiptText::money(104590),
             ReceiptWriter::sized(BlockSize::large, true));
  });
  w.block("payments", [&] {
    w.row(ReceiptText::paymentName(std::nullopt, "money"), ReceiptText::money(110000),
          {.money = true});
    // Change from the payment: 110000 - 104590 = 5410.
    w.row("Troco", ReceiptText::money(5410), {.money = true});
  });
  w.block("message", [&] {
    w.line(*ReceiptText::customerMessage(std::nullopt, "MARIA APARECIDA"),
           {.align = PosAlign::center});
  });
  w.block("footer", [&] {
    w.line("Atendente: João - 05/03 19:05", {.style = {.small = true}});
    w.qr("https://example.test/entrega/1234");
  });
  w.feed(5);
  // Finishing consumes the writer, so everything to be printed must be written before this.
  return std::move(w).finish().bytes;
}

void BM_RenderDeliveryTicket(benchmark::State& state) {
  const int cols = static_cast<int>(state.range(0));
  for (auto _ : state) {
    pdv::Bytes bytes = deliveryTicket(cols);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK(BM_RenderDeliveryTicket)->Arg(48)->Arg(64);

// The ticket is rendered once, ahead of the loop, so parsing alone is timed.
void BM_ProjectDeliveryTicket(benchmark::State& state) {
  const pdv::Bytes bytes = deliveryTicket(static_cast<int>(state.range(0)));
  // Declared outside the loop because the line counter reads the last pass's result; replacing the
  // previous result is part of each pass.
  std::vector<pdv::ProjectedLine> lines;
  for (auto _ : state) {
    lines = pdv::EscPosProjection::parse(bytes);
    benchmark::DoNotOptimize(lines.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes.size());
  // Counts text entries alone; an entry of another kind is left out, so this can be lower than the
  // size of the projection.
  state.counters["lines"] =
      static_cast<double>(std::count_if(lines.begin(), lines.end(), [](const auto& line) {
        return std::holds_alternative<pdv::ProjectedText>(line);
      }));
}
BENCHMARK(BM_ProjectDeliveryTicket)->Arg(48)->Arg(64);

// Renders afresh in each pass and parses the temporary bytes, so its time should come near the sum
// of the two runs above.
void BM_RenderAndProjectDeliveryTicket(benchmark::State& state) {
  const int cols = static_cast<int>(state.range(0));
  for (auto _ : state) {
    auto lines = pdv::EscPosProjection::parse(deliveryTicket(cols));
    benchmark::DoNotOptimize(lines.data());
  }
}
BENCHMARK(BM_RenderAndProjectDeliveryTicket)->Arg(48)->Arg(64);

// The floor: the same bytes copied into a fresh buffer.
void BM_DeliveryTicketBareCopy(benchmark::State& state) {
  const pdv::Bytes bytes = deliveryTicket(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    // A new buffer per pass keeps allocation and release in the floor, as they are in the
    // rendering run.
    pdv::Bytes copy = bytes;
    benchmark::DoNotOptimize(copy.data());
  }
}
BENCHMARK(BM_DeliveryTicketBareCopy)->Arg(48)->Arg(64);

}  // namespace
