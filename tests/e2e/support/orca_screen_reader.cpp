#include "tests/e2e/support/orca_screen_reader.h"

#include <boost/json.hpp>
#include <csignal>
#include <deque>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/build_paths.h"
#include "tests/support/main_loop_pump.h"

namespace pdv::test {

namespace {

// Our speech server's module name, as Orca imports it.
constexpr const char* kSpeechServer = "recording_speech_server";

// What Orca says when it is ready ("Screen reader on.").
constexpr const char* kScreenReaderOn = "Leitor de tela ativado";

// Orca's settings: speech through our server, and no echo of the keys
// typed, so what it says is what it presents of the program. The keys that
// move or act (Tab, Return, Escape, the arrows, Space) are echoed: our
// server records them as marks, not as speech.
std::string userSettings() {
  boost::json::object general{
      {"speechServerFactory", kSpeechServer},
      {"speechServerInfo", nullptr},
      {"enableSpeech", true},
      {"enableKeyEcho", true},
      {"enableActionKeys", true},
      {"enableNavigationKeys", true},
      {"enableSpace", true},
      {"enableAlphabeticKeys", false},
      {"enableNumericKeys", false},
      {"enablePunctuationKeys", false},
      {"enableModifierKeys", false},
      {"enableFunctionKeys", false},
      {"enableDiacriticalKeys", false},
      {"presentLockingKeys", false},
      {"enableEchoByCharacter", false},
      {"enableEchoByWord", false},
      {"enableEchoBySentence", false},
      {"enableTutorialMessages", false},
      {"enableBraille", false},
      {"enableSound", false},
      {"startingProfile", boost::json::array{"Default", "default"}},
  };
  boost::json::object profiles{
      {"default", boost::json::object{{"profile", boost::json::array{"Default", "default"}}}}};
  return boost::json::serialize(boost::json::object{{"general", general},
                                                    {"profiles", profiles},
                                                    {"pronunciations", boost::json::object{}},
                                                    {"keybindings", boost::json::object{}}});
}

void writeFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file);
  out << text;
}

// Whether this process may give a child a process namespace of its own
// (root, or a kernel that lets users have one).
bool namespacesAvailable(const std::vector<std::string>& environment) {
  try {
    GSubprocess* probe =
        startChild({"unshare", "--pid", "--fork", "--mount-proc", "true"}, environment, {},
                   static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDOUT_SILENCE |
                                                 G_SUBPROCESS_FLAGS_STDERR_SILENCE));
    const bool ok = g_subprocess_wait_check(probe, nullptr, nullptr);
    g_object_unref(probe);
    return ok;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

std::function<bool(const std::string&)> saying(const std::string& text) {
  return [text](const std::string& utterance) { return utterance.find(text) != std::string::npos; };
}

OrcaScreenReader::OrcaScreenReader(const DesktopSession& session) {
  const std::filesystem::path sessionHome = session.variables().at("HOME");
  folder_ = sessionHome / "orca-home";
  const std::filesystem::path data = folder_ / ".local" / "share";
  const std::filesystem::path orcaFolder = data / "orca";
  writeFile(orcaFolder / "user-settings.conf", userSettings());
  std::filesystem::copy_file(
      sourceDir() / "tests" / "e2e" / "support" / "orca" / (std::string(kSpeechServer) + ".py"),
      orcaFolder / (std::string(kSpeechServer) + ".py"));
  record_ = folder_ / "speech.jsonl";
  debugLog_ = folder_ / "orca-debug.log";
  writeFile(record_, "");
  const std::vector<std::string> environment = childEnvironment(session.variablesWith({
      {"HOME", folder_.string()},
      {"XDG_CONFIG_HOME", (folder_ / ".config").string()},
      {"XDG_DATA_HOME", data.string()},
      {"XDG_CACHE_HOME", (folder_ / ".cache").string()},
      {"PDV_RECORDED_SPEECH", record_.string()},
      {"NO_AT_BRIDGE", ""},
  }));
  std::vector<std::string> argv{"orca", "--debug-file=" + debugLog_.string()};
  namespaced_ = namespacesAvailable(environment);
  if (namespaced_) {
    // Orca is the namespace's first process, and ends with its starter.
    // Killed: a namespace's first process takes no signal from outside it
    // but the ones it handles, and Orca's own handler of SIGTERM does not
    // end it.
    argv.insert(argv.begin(),
                {"unshare", "--pid", "--fork", "--mount-proc", "--kill-child=SIGKILL"});
  }
  process_ = startChild(argv, environment, folder_ / "orca.out");
  GFile* file = g_file_new_for_path(record_.c_str());
  monitor_ = g_file_monitor_file(file, G_FILE_MONITOR_NONE, nullptr, nullptr);
  g_object_unref(file);
  g_signal_connect(monitor_, "changed",
                   G_CALLBACK(+[](GFileMonitor*, GFile*, GFile*, GFileMonitorEvent, gpointer self) {
                     static_cast<OrcaScreenReader*>(self)->changed_ = true;
                   }),
                   this);
  if (!awaitSaying(0, saying(kScreenReaderOn))) {
    const std::string tail = debugLogTail();
    stop();
    throw std::runtime_error("Orca did not start; its log ends:\n" + tail);
  }
}

OrcaScreenReader::~OrcaScreenReader() {
  stop();
}

void OrcaScreenReader::stop() {
  if (monitor_ != nullptr) {
    g_file_monitor_cancel(monitor_);
    g_clear_object(&monitor_);
  }
  if (process_ != nullptr && namespaced_) {
    // unshare ignores SIGTERM while it waits for its child: its own end is
    // what ends Orca.
    g_subprocess_force_exit(process_);
  }
  endChild(process_);
}

void OrcaScreenReader::readNewLines() {
  // Read whether or not the monitor told of a change yet: its events come
  // late, and a mark taken before a key must hold everything Orca had said
  // by then, or what it said before the key would count as said after it.
  changed_ = false;
  std::ifstream in(record_, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(readBytes_));
  std::string chunk((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  readBytes_ += chunk.size();
  partial_ += chunk;
  std::size_t end;
  while ((end = partial_.find('\n')) != std::string::npos) {
    const std::string line = partial_.substr(0, end);
    partial_.erase(0, end + 1);
    boost::system::error_code error;
    const boost::json::value text = boost::json::parse(line, error);
    if (!error && text.is_string()) {
      said_.emplace_back(text.as_string().c_str());
    } else if (!error && text.is_object()) {
      keys_.push_back(said_.size());
    }
  }
}

const std::vector<std::string>& OrcaScreenReader::said() {
  pumpPending();
  readNewLines();
  return said_;
}

std::optional<std::size_t> OrcaScreenReader::awaitSaying(
    std::size_t from, const std::function<bool(const std::string&)>& wanted) {
  std::size_t at = from;
  std::optional<std::size_t> found;
  pumpUntil([&] {
    readNewLines();
    for (; at < said_.size(); ++at) {
      if (wanted(said_[at])) {
        found = at;
        return true;
      }
    }
    return process_ == nullptr || g_subprocess_get_identifier(process_) == nullptr;
  });
  return found;
}

std::size_t OrcaScreenReader::keysEchoed() {
  said();
  return keys_.size();
}

std::optional<std::size_t> OrcaScreenReader::awaitKey(std::size_t before) {
  pumpUntil([&] {
    readNewLines();
    return keys_.size() > before || process_ == nullptr ||
           g_subprocess_get_identifier(process_) == nullptr;
  });
  if (keys_.size() <= before) {
    return std::nullopt;
  }
  return keys_[before];
}

bool OrcaScreenReader::awaitAnything(std::size_t from) {
  return awaitSaying(from, [](const std::string&) { return true; }).has_value();
}

std::string OrcaScreenReader::saidSince(std::size_t from) {
  std::string text;
  const std::vector<std::string>& all = said();
  for (std::size_t i = from; i < all.size(); ++i) {
    text += "\n  \"" + all[i] + "\"";
  }
  return text.empty() ? " (nothing)" : text;
}

std::string OrcaScreenReader::debugLogTail(std::size_t lines) const {
  std::ifstream in(debugLog_);
  std::deque<std::string> last;
  for (std::string line; std::getline(in, line);) {
    last.push_back(line);
    if (last.size() > lines) {
      last.pop_front();
    }
  }
  std::string text;
  for (const std::string& line : last) {
    text += line + "\n";
  }
  return text;
}

void OrcaScreenReader::keepDebugLog(const std::string& name) const {
  const std::filesystem::path folder = binaryDir() / "artifacts";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  std::filesystem::copy_file(debugLog_, folder / name,
                             std::filesystem::copy_options::overwrite_existing, error);
}

}  // namespace pdv::test
