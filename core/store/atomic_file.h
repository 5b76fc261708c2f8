#pragma once

#include <boost/json/fwd.hpp>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace pdv {

// Replaces `path` with `contents` so that a crash at any moment leaves either
// the old file or the new one, never a mix: the bytes go to "<path>.tmp"
// (mode 0600, created afresh, never through a link), are flushed to disk,
// the temporary file is renamed over the old one and the directory is
// flushed so the rename itself survives. Throws
// std::filesystem::filesystem_error; the old file is then untouched and the
// temporary file removed. A symbolic link at the temporary file's name is
// refused (logged, left where it is, ELOOP) and what it points at untouched.
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents);
// The same, calling `beforeRename` with the temporary file's path once it is
// complete on disk and before it replaces `path` (crash tests stop there).
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const std::function<void(const std::filesystem::path&)>& beforeRename);

struct AtomicWriteOptions {
  // The temporary file gets a fresh name from mkstemp(3) in the same folder
  // (".<name>.XXXXXX") instead of "<path>.tmp": for files another program
  // writes too, whose own "<path>.tmp" must never be truncated or renamed
  // by us.
  bool uniqueTemporary = false;
  // The temporary file's suffix when it is not unique: "<path><suffix>".
  std::string temporarySuffix = ".tmp";
  std::function<void(const std::filesystem::path&)> beforeRename;
};
void writeFileAtomically(const std::filesystem::path& path, std::string_view contents,
                         const AtomicWriteOptions& options);

// The same, for contents made piece by piece: `produce` hands each piece to
// the sink it is given, in order (a large document is written as it is
// encoded instead of being held whole in memory first).
using FileChunkSink = std::function<void(std::string_view)>;
void writeFileAtomicallyFrom(const std::filesystem::path& path,
                             const std::function<void(const FileChunkSink&)>& produce,
                             const AtomicWriteOptions& options = {});

// The same for a JSON document, encoded straight into the file in pieces: a
// large document's text is never held whole in memory.
void writeJsonFileAtomically(const std::filesystem::path& path, const boost::json::object& document,
                             const AtomicWriteOptions& options = {});

// How openOwnFile treats what the file already holds.
enum class OwnFileContents { keep, empty };

// Opens `path` for writing as a file of this program's own, for files
// written in place (appended logs, a download's partial file): a symbolic
// link at its name is refused (logged, left where it is, ELOOP) and what it
// points at untouched; a file that is another name of some file (or no
// regular file) is unlinked and the file created afresh (mode 0600), so
// nothing outside is ever written or truncated. With `append` every write
// goes to the end. Returns the descriptor; throws
// std::filesystem::filesystem_error.
int openOwnFile(const std::filesystem::path& path, OwnFileContents contents, bool append);

// Flushes a directory's entries (after a rename or an unlink inside it).
void syncDirectory(const std::filesystem::path& dir);

}  // namespace pdv
