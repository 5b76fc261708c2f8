#pragma once
// The release feeds of the two companion programs for a trial of the real
// application: the print client's and the fiscal signer's appcast on the
// static files, each naming a zip archive (with its SHA-256) that holds a
// program given by path, under the name the application installs it as.
// The run script hands over the built fake programs (tools/fake-*), so a
// new user installs the "plugin" from the printer settings and the signer
// from the fiscal card as an operator would.

#include <filesystem>
#include <optional>
#include <string>

namespace pdv::standin {

class StandinServer;

// The feeds' addresses below "/static" (the application's templates with
// the runtime "linux-x64").
inline constexpr const char* kDemoPrintClientFeed = "/corvel-print/linux-x64/appcast.xml";
inline constexpr const char* kDemoFiscalCliFeed = "/corvel-fiscal/linux-x64/appcast.xml";

// The versions the feeds announce: what the fakes answer to "--version"
// by default, so an installed fake is current and no update loop starts.
inline constexpr const char* kDemoPrintClientVersion = "1.9.0";
inline constexpr const char* kDemoFiscalCliVersion = "2.3.1";

struct DemoCompanionPrograms {
  std::optional<std::filesystem::path> printClient;  // installed as PrintClientConsole
  std::optional<std::filesystem::path> fiscalCli;    // installed as FiscalCli
};

// A zip archive holding the file `program` as the entry `entryName`.
// Throws std::runtime_error when the file cannot be read or zipped.
std::string zipProgram(const std::filesystem::path& program, const std::string& entryName);

// An appcast naming `archiveUrl` with its version, length and SHA-256.
std::string demoAppcast(const std::string& archiveUrl, const std::string& version,
                        const std::string& archive);

// Publishes the feed and archive of each program given. Throws
// std::runtime_error when a program cannot be read.
void publishDemoReleaseFeeds(StandinServer& server, const DemoCompanionPrograms& programs);

}  // namespace pdv::standin
