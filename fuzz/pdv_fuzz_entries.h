#pragma once
// The readers of the application's own services (pdv/) that take input from
// outside: the replies of the programs it runs (the fiscal signer, the print
// client), the release manifest, and the replies of the remote calls of the
// inbox and of the address lookups. Same rules as fuzz_entries.h.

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
// The rpc reply frame of a dispute call: the answer's outcome, and the
// evidence images of "ifood-dispute-images" decoded from base64 (one entry
// per image object, each decoded text the one encoding of its bytes).
void readDisputeReply(std::string_view input);
// "<install marker>\n<installer log>": the marker install-attempt.json (one
// line, as the terminal writes it) and the installer's log, reconciled at a
// start with the running version; both files are gone afterwards, and the
// attempt counts as failed unless the marker names the running version.
void readInstallMarker(std::string_view input);

// Readers of files the terminal keeps (fiscal_fuzz_entries.cpp,
// inbox_media_fuzz_entries.cpp, archive_fuzz_entry.cpp).

// One contingency note kept out of the queue, as read back from its file at
// a session's start; written again it reads back the same.
void readUnqueuedNote(std::string_view input);
// The fiscal certificate entry of the secret store, read for a store: kept
// only when it is that store's, fresh and unexpired, deleted otherwise.
void readCachedCertificate(std::string_view input);
// One outgoing-queue file as the fiscal transmission health lists it, with
// every text the pending-transmissions dialog makes of it.
void readFiscalHealth(std::string_view input);
// The inbox media cache's index.json over a folder of media files, a link
// to a file elsewhere among them: looked up, cleaned up, saved; nothing
// outside the folder or behind a link is touched, and the saved index reads
// back the same.
void readMediaIndex(std::string_view input);
// "<message id>\n<status>\n<content-disposition>\n<content-type>\n<body>": one
// inbox media download's response, stored in the media cache; the request
// stays under "/inbox-media/", and a stored medium is one plain file of the
// cache's folder holding the body.
void readMediaDownload(std::string_view input);
// The print client's release archive as unpacked into its folder: a zip
// file (from "PK"), or lines of entries the target zips first ("<name>" a
// folder when it ends in a slash, "<name>\t<content>" a file, "@<name>\t<target>"
// a symbolic link). No entry lands outside the folder or through a link,
// none with an absolute name or one that climbs out is unpacked, and a
// refused archive leaves the installed program as it was.
void unpackArchive(std::string_view input);

}  // namespace pdv::fuzz
