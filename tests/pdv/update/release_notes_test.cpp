/*
 * Checks the texts behind the update screen: release notes parsed into headings, bullets and
 * paragraphs, then sizes, subtitles, download lines and error cards, and finally which update
 * phases block the interface. Notes pass through two steps, parseReleaseNotes and then
 * releaseNotesForDisplay, which makes sure the drawn list starts with a heading unless it is
 * empty. The remaining functions are called directly with hand-built UpdateState or
 * DownloadProgress values, so no download or window is involved.
 */
#include "pdv/update/release_notes.h"

#include <gtest/gtest.h>

#include "pdv/update/update_screen_texts.h"

namespace pdv {
namespace release_notes_test {
namespace {

using K = ReleaseNoteKind;

TEST(ReleaseNotes, ParsesAndRendersTheSubset) {
  struct Case {
    const char* notes;
    std::vector<ReleaseNoteBlock> drawn;  // after releaseNotesForDisplay
  };
  // "Novidades" is put in front when the notes do not open with a heading. A plain first line
  // becomes the heading only if a bullet follows: "Melhorias" is promoted, while "texto" followed
  // by another paragraph is not. Seven hashes, a dash without a space and a lone hash stay
  // paragraphs.
  const Case cases[] = {
      {"", {}},
      {"\n   \n\r\n", {}},
      // A plain first line becomes the heading of the bullet that follows;
      // the indented line continues that bullet.
      {"Melhorias\n- Impressão mais rápida\n   em rede",
       {{K::heading, "Melhorias"}, {K::bullet, "Impressão mais rápida em rede"}}},
      {"Correção de um erro", {{K::heading, "Novidades"}, {K::paragraph, "Correção de um erro"}}},
      {"####### sete\n", {{K::heading, "Novidades"}, {K::paragraph, "####### sete"}}},
      {"-sem espaço", {{K::heading, "Novidades"}, {K::paragraph, "-sem espaço"}}},
      {"## Versão **3.22**\r\n* um\r\n\xE2\x80\xA2 dois\n\n  - três\n    quatro",
       {{K::heading, "Versão 3.22"},
        {K::bullet, "um"},
        {K::bullet, "dois"},
        {K::bullet, "três quatro"}}},
      // An indented line after a paragraph is a block of its own.
      {"texto\n  mais",
       {{K::heading, "Novidades"}, {K::paragraph, "texto"}, {K::paragraph, "mais"}}},
      {"#\tTítulo\nfim", {{K::heading, "Título"}, {K::paragraph, "fim"}}},
      {"# ", {{K::heading, "Novidades"}, {K::paragraph, "#"}}},
  };
  for (const auto& c : cases) {
    const auto drawn = releaseNotesForDisplay(parseReleaseNotes(c.notes));
    // The index loop below reads both lists, so unequal lengths have to stop the test first.
    ASSERT_EQ(drawn.size(), c.drawn.size()) << c.notes;
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      EXPECT_EQ(drawn[i], c.drawn[i]) << c.notes << " block " << i << ": " << drawn[i].text;
    }
  }
}

TEST(UpdateScreenTexts, SizesAndSubtitles) {
  // An unknown, zero or negative size gives no text at all, which lets callers leave the size out.
  EXPECT_EQ(formatMb(std::nullopt), std::nullopt);
  EXPECT_EQ(formatMb(0), std::nullopt);
  EXPECT_EQ(formatMb(-5), std::nullopt);
  // 1572864 / 1048576 = 1.5. One decimal is shown for small sizes, and at 10 MB it is already
  // gone. A single byte still counts as a size and rounds to "0.0 MB".
  EXPECT_EQ(formatMb(1572864), "1.5 MB");
  EXPECT_EQ(formatMb(87 * 1048576LL), "87 MB");
  EXPECT_EQ(formatMb(10 * 1048576LL), "10 MB");
  EXPECT_EQ(formatMb(1), "0.0 MB");

  UpdateState state{.phase = UpdatePhase::downloading};
  EXPECT_EQ(updateScreenSubtitle(state), "Preparando atualização…");
  state.manifest = UpdateManifest{.version = "3.22.0", .url = "u", .sha256 = "s"};
  EXPECT_EQ(updateScreenSubtitle(state), "Atualizando de 3.21.0 para 3.22.0.");
  // The size is an optional part of the subtitle: the same manifest gave a sentence without it
  // just above.
  state.manifest->sizeBytes = 87 * 1048576LL;
  EXPECT_EQ(updateScreenSubtitle(state), "Atualizando de 3.21.0 para 3.22.0  ·  87 MB.");
  // From this phase on the subtitle no longer depends on the manifest, although version and size
  // are still set.
  state.phase = UpdatePhase::installerRunning;
  EXPECT_EQ(updateScreenTitle(state.phase), "Atualização em andamento");
  EXPECT_EQ(updateScreenSubtitle(state), "O instalador da nova versão já está rodando.");
}

TEST(UpdateScreenTexts, DownloadLineAndBar) {
  struct Case {
    std::optional<DownloadProgress> progress;
    const char* line;
    std::optional<double> fraction;
  };
  // A total of 0 is treated like an unknown one, so there is no percentage and no division by
  // zero. When more arrives than announced, 40 of 20 MB, the fraction is held at 1.0 while both
  // sizes are shown as they are.
  const Case cases[] = {
      {std::nullopt, "Baixando atualização…", std::nullopt},
      {DownloadProgress{0, std::nullopt}, "0 MB baixados", std::nullopt},
      {DownloadProgress{3 * 1048576LL, 0}, "3.0 MB baixados", std::nullopt},
      {DownloadProgress{1572864, 3145728}, "1.5 MB / 3.0 MB  ·  50%", 0.5},
      {DownloadProgress{40 * 1048576LL, 20 * 1048576LL}, "40 MB / 20 MB  ·  100%", 1.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(downloadLine(c.progress), c.line);
    EXPECT_EQ(downloadFraction(c.progress), c.fraction) << c.line;
  }
}

TEST(UpdateScreenTexts, ErrorCardsAndTheManualDownload) {
  // The host passed in is worked into the advice, as the "*." pattern to exclude from scanning.
  EXPECT_EQ(updateErrorCard(UpdateErrorKind::handshakeFailed, "corvel.com.br").text,
            "O download foi bloqueado por uma falha de SSL. Causa comum: antivírus com "
            "\"varredura HTTPS\" ligado ou proxy interceptando a conexão. Desative a varredura ou "
            "adicione *.corvel.com.br como exceção.");
  EXPECT_EQ(updateErrorCard(UpdateErrorKind::integrityFailed, "").title, "Arquivo corrompido");

  UpdateState failed{.phase = UpdatePhase::failed,
                     .errorKind = UpdateErrorKind::unsupportedLinuxBundle};
  // Two conditions must hold together: a manifest that gives the address, and the
  // unsupported-bundle error. The steps below add the first and then take away the second.
  EXPECT_FALSE(offersManualDownload(failed)) << "nothing to download without a manifest";
  failed.manifest = UpdateManifest{.version = "3.22.0", .url = "https://x/a", .sha256 = "s"};
  EXPECT_TRUE(offersManualDownload(failed));
  failed.errorKind = UpdateErrorKind::networkFailed;
  EXPECT_FALSE(offersManualDownload(failed));
}

TEST(UpdateState, BlocksTheInterfaceInTheUpdatePhases) {
  // Walks the enum by value, which relies on the phases being numbered from 0 without gaps and on
  // failed being the last. A phase added after failed would not be visited; one added before it is
  // expected to block.
  for (int i = 0; i <= static_cast<int>(UpdatePhase::failed); ++i) {
    const auto phase = static_cast<UpdatePhase>(i);
    const bool expected = phase != UpdatePhase::idle && phase != UpdatePhase::checking &&
                          phase != UpdatePhase::upToDate && phase != UpdatePhase::held;
    EXPECT_EQ(UpdateState{.phase = phase}.blocksUi(), expected) << updatePhaseName(phase);
  }
  const UpdateState withError{.progress = DownloadProgress{1, 2},
                              .errorMessage = "x",
                              .errorKind = UpdateErrorKind::unknown};
  // New values and clear flags are passed together on purpose. clearError drops the message and
  // the kind as a pair, so the kind carried over from withError goes as well.
  const auto cleared = withError.copyWith({.progress = DownloadProgress{5, 6},
                                           .errorMessage = "y",
                                           .clearProgress = true,
                                           .clearError = true});
  EXPECT_EQ(cleared.progress, std::nullopt) << "the flags win over given values";
  EXPECT_EQ(cleared.errorMessage, std::nullopt);
  EXPECT_EQ(cleared.errorKind, std::nullopt);
}

}  // namespace
}  // namespace release_notes_test
}  // namespace pdv
