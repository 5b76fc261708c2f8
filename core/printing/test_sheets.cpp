/*
 * Writes two fixed sample sheets from constant tables, one of note highlights and one of code
 * pages. Each write() walks its table in order and prints the index plus one as the choice number,
 * so the order of the entries is what the reader's number refers to. The highlight sheet goes
 * through the writer's normal note path, while the code-page sheet switches the writer's charset
 * before each sample.
 */
#include "core/printing/test_sheets.h"

#include <array>
#include <string>
#include <string_view>

#include "core/printing/receipt_text.h"

namespace pdv {

namespace {

struct HighlightEntry {
  std::string_view label;
  BlockHighlight highlight;
  ReceiptStyle style;
};

// Moving or inserting an entry renumbers the printed choices. reverseBar appears twice and differs
// only in its style, tall or normal.
constexpr std::array<HighlightEntry, 6> kHighlightEntries{{
    {"Marcador", BlockHighlight::marker, {}},
    {"Etiqueta preta", BlockHighlight::tag, {}},
    {"Moldura", BlockHighlight::frame, {}},
    {"Faixa preta alta", BlockHighlight::reverseBar, {.tall = true}},
    {"Faixa preta normal", BlockHighlight::reverseBar, {}},
    {"Etiqueta pequena", BlockHighlight::smallTag, {}},
}};

constexpr std::string_view kSampleNoteLabel = "OBS";
constexpr std::string_view kSampleNote = "sem cebola, ponto da carne bem passado";
constexpr int kSampleNoteIndent = 3;

// Holds a function rather than a charset, so the table can be constexpr and the charset is fetched
// when its section is written.
struct CharsetSection {
  const PrinterCharset& (*charset)();
  std::string_view label;
};

// The labels go out as raw lines and are plain ASCII, which these three pages encode alike, so
// they stay readable whichever table the printer really uses.
constexpr std::array<CharsetSection, 3> kCharsetSections{{
    {&PrinterCharset::cp850, "CP850 (padrao)"},
    {&PrinterCharset::cp1252, "Windows-1252"},
    {&PrinterCharset::cp860, "CP860 (Portugues)"},
}};

constexpr ReceiptStyle kTitle{.bold = true, .tall = true};

}  // namespace

void HighlightSheet::write() {
  writer_.line("DESTAQUES DA OBSERVAÇÃO", {.align = escpos::PosAlign::center, .style = kTitle});
  writer_.line("Escolha pelo número o que ficou melhor",
               {.align = escpos::PosAlign::center, .style = {.small = true}});
  writer_.heavyRule();
  for (std::size_t i = 0; i < kHighlightEntries.size(); ++i) {
    const HighlightEntry& entry = kHighlightEntries[i];
    if (i > 0) {
      writer_.line(ReceiptText::dashes(writer_.lineWidth()));
    }
    writer_.line(ReceiptText::printable(std::to_string(i + 1) + ". " + std::string(entry.label)),
                 {.style = {.bold = true}});
    writer_.note(kSampleNoteLabel, kSampleNote, entry.highlight, entry.style, kSampleNoteIndent);
  }
  writer_.heavyRule();
}

void CharsetSheet::write() {
  writer_.line("TESTE DE ACENTOS", {.align = escpos::PosAlign::center, .style = kTitle});
  writer_.line(
      "Veja em qual tabela as duas linhas sairam com os acentos certos e escolha essa tabela na "
      "tela.");
  writer_.lightRule();
  for (std::size_t i = 0; i < kCharsetSections.size(); ++i) {
    const CharsetSection& section = kCharsetSections[i];
    // Must come before the raw lines, which are encoded with the page selected here.
    writer_.selectCharset(section.charset());
    // Raw lines: the accents go out as this page's bytes, not reduced.
    writer_.rawLine(std::to_string(i + 1) + "  " + std::string(section.label), {.bold = true});
    writer_.rawLine("Ação Média Três Proteína", {});
    writer_.rawLine("ÁÉÍÓÚ ÂÊÔ ÃÕ Ç » ·", {});
    writer_.lightRule();
  }
  writer_.line("Nenhuma saiu certa?");
  writer_.line("Escolha \"Sem acentos\".");
}

}  // namespace pdv
