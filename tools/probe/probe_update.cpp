// The self-update's pure rules: version comparison, the manifest reader,
// release notes, the update screen's texts and the download's file name.

#include <string>

#include "pdv/update/release_notes.h"
#include "pdv/update/update_address.h"
#include "pdv/update/update_manifest.h"
#include "pdv/update/update_screen_texts.h"
#include "pdv/update/version_compare.h"
#include "tools/probe/probe_areas.h"
#include "tools/probe/probe_registry.h"

namespace pdv::probe {

namespace {

namespace json = boost::json;

// Keeps the order of the blocks and writes each kind by name. Empty notes give an empty array, not
// null. Both release note entries print through here, so their outputs can be compared block by
// block.
json::value blocksToJson(const std::vector<ReleaseNoteBlock>& blocks) {
  json::array out;
  for (const auto& block : blocks) {
    out.push_back(json::object{{"kind", releaseNoteKindName(block.kind)}, {"text", block.text}});
  }
  return out;
}

// Turns the phase argument into the enum. A name that updatePhaseFromName does not know ends in a
// UsageError, so a mistyped phase can't pass for a real answer.
UpdatePhase phaseFrom(const std::string& name) {
  if (const auto phase = updatePhaseFromName(name)) {
    return *phase;
  }
  throw UsageError("unknown update phase " + name);
}

}  // namespace

void registerUpdateEntries(ProbeRegistry& registry) {
  registry.addFunction("isNewerVersion", [](std::string candidate, std::string current) {
    return isNewerVersion(candidate, current);
  });
  registry.addFunction("_parseSemver", [](std::string text) -> json::value {
    const auto version = parseSemver(text);
    // Text that does not parse is an ordinary result here, printed as null rather than raised as
    // an error.
    if (!version) {
      return nullptr;
    }
    // The preRelease key is present even without a pre-release part, as null, so the object has
    // the same four keys for every version.
    return json::object{{"major", version->major},
                        {"minor", version->minor},
                        {"patch", version->patch},
                        {"preRelease", version->preRelease ? json::value(*version->preRelease)
                                                           : json::value(nullptr)}};
  });
  // A refused manifest prints its error's kind and message instead.
  registry.addFunction("UpdateManifest.fromJson", [](json::object document) -> json::object {
    // Only the two manifest errors become output; another exception leaves the entry. toJson runs
    // inside the try too.
    try {
      return UpdateManifest::fromJson(document).toJson();
    } catch (const UpdateManifestFormatError& e) {
      return json::object{{"error", "FormatException"}, {"message", e.what()}};
    } catch (const UpdateManifestTypeError& e) {
      return json::object{{"error", "TypeError"}, {"message", e.what()}};
    }
  });
  registry.addFunction("parseReleaseNotes",
                       [](std::string notes) { return blocksToJson(parseReleaseNotes(notes)); });
  registry.addFunction("ReleaseNotesView.blocks", [](std::string notes) {
    return blocksToJson(releaseNotesForDisplay(parseReleaseNotes(notes)));
  });
  registry.addFunction("_formatMb",
                       [](std::optional<std::int64_t> bytes) { return formatMb(bytes); });
  // Only the phase is set. The state's other fields keep their defaults, so the answer shows what
  // the phase alone decides.
  registry.addFunction("UpdateState.blocksUi", [](std::string phase) {
    return UpdateState{.phase = phaseFrom(phase)}.blocksUi();
  });
  registry.addFunction("MandatoryUpdateScreen.downloadLine",
                       [](std::optional<std::int64_t> received, std::optional<std::int64_t> total) {
                         // Without a received count there is no progress at all, and total is
                         // ignored: (null, 500) asks for the line of nullopt. A count of 0 is
                         // still progress, so (0, null) passes DownloadProgress with 0 received
                         // and no total.
                         if (!received) {
                           return downloadLine(std::nullopt);
                         }
                         return downloadLine(DownloadProgress{*received, total});
                       });
  registry.addFunction("UpdateDownloader._targetName", [](std::string url, std::string version) {
    return updateFileName(url, version);
  });
}

}  // namespace pdv::probe
