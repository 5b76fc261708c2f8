// The snapshot files of a tenant's stores, as the start-up reads them.

#include <filesystem>
#include <string>
#include <vector>

#include "base/time/virtual_time.h"
#include "core/data/cache_snapshot_service.h"
#include "core/data/data_change_notifier.h"
#include "core/data/snapshot_groups.h"
#include "core/data/store_registry.h"
#include "core/data/tenant_folder.h"
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_scratch.h"

namespace pdv::fuzz {

namespace {

namespace fs = std::filesystem;

constexpr const char* kSnapshotFuzzTenant = "tenant-1";

// Loads the tenant's files into fresh stores and writes them all again; the
// files' texts as written.
std::vector<std::string> loadedAndWritten(const fs::path& data, const fs::path& folder) {
  VirtualTime time;
  DataChangeNotifier bus;
  StoreRegistry registry;
  CacheSnapshotOptions options;
  options.dataDir = [data] { return data; };
  // The registry, bus and clock are new on each call, so the second pass can only know what the
  // first one left in the files.
  const auto service = CacheSnapshotService::create(registry, kSnapshotFuzzTenant, bus, time, time,
                                                    nullptr, std::move(options));
  runToEnd(service->loadFromCache());
  // Runs after the load has ended, so what is written is what was read.
  runToEnd(service->flushNow());
  service->abandon();
  std::vector<std::string> texts;
  // Texts follow the order of snapshotGroups(), which lets the caller match both passes by index.
  for (const SnapshotGroup& group : snapshotGroups()) {
    texts.push_back(readScratchFile(folder / (std::string(group.name) + ".json")));
  }
  return texts;
}

}  // namespace

void readCacheSnapshot(std::string_view input) {
  const std::optional<KindAndBody> parts = kindAndBody(input);
  // The kind becomes a file name below, so only the name of a known group goes on.
  if (!parts || !snapshotGroupIndex(parts->kind)) {
    return;
  }
  const fs::path data = freshFolder("snapshot");
  const fs::path folder = tenantFolder(data / "cache", kSnapshotFuzzTenant);
  fs::create_directories(folder);
  writeScratchFile(folder / (std::string(parts->kind) + ".json"), parts->body);
  const std::vector<std::string> first = loadedAndWritten(data, folder);
  // The fuzzed text itself is not compared, since the first pass may drop or normalise parts of
  // it. The second pass reads what the first wrote and must reproduce it, for every group and not
  // just the one in the input.
  const std::vector<std::string> second = loadedAndWritten(data, folder);
  for (std::size_t g = 0; g < first.size(); ++g) {
    if (!sameJsonText(first[g], second[g])) {
      broken("a snapshot file loaded and written again changes",
             std::string(snapshotGroups()[g].name) + "\n" + first[g] + "\n" + second[g]);
    }
  }
}

}  // namespace pdv::fuzz
