#pragma once
// The readers of the application's own services (pdv/) that take input from
// outside: the replies of the programs it runs (the fiscal signer, the print
// client), the release manifest, and the replies of the remote calls of the
// inbox and of the address lookups. Same rules as fuzz_entries.h; their
// regression test is the one of pdv_tests.

#include <span>
#include <string_view>

#include "fuzz/fuzz_entries.h"

namespace pdv::fuzz {

// The release manifest as the update check reads it, the address checks it
// passes, the download's file name and the version comparison.
void readUpdateManifest(std::string_view input);
// The fiscal signer's standard output: the reply it picks, and a signed
// document stored the way a contingency note is.
void readFiscalSignerReply(std::string_view input);
// The print client's standard output of "--check-update".
void readPrintClientAnswer(std::string_view input);
// "<reply kind>\n<body>": a postal-code reply (`cep`) or the data of a
// "freight-quote" or "geocode-address" reply (`freight`, `geocode`).
void readLocationReply(std::string_view input);
// "<call>\n<data>": the data of one inbox call's reply (`instances`,
// `conversations`, `messages`, `message`, `conversation`, `start`, `find`,
// `link-order`, `ignored-list`, `ignored`, `customer-summary`), and the
// messages' texts as the conversation view formats them.
void readInboxReply(std::string_view input);
// The marketplace's merchant status reply, as the store status reads it.
void readMarketplaceStatus(std::string_view input);

std::span<const FuzzEntry> pdvFuzzEntries();

}  // namespace pdv::fuzz
