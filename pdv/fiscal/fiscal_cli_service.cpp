#include "pdv/fiscal/fiscal_cli_service.h"

#include <spdlog/spdlog.h>

#include <boost/json.hpp>
#include <exception>
#include <filesystem>

#include "core/logging/logger.h"
#include "core/models/json/json_text.h"
#include "core/providers/time_providers.h"
#include "core/utils/text_utils.h"
#include "pdv/fiscal/fiscal_cli_paths.h"
#include "pdv/printing/program_run.h"

namespace pdv {

namespace {

std::optional<std::string> fiscalCliTrimmedText(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) {
    return std::nullopt;
  }
  return std::string(trimmed);
}

std::string joinedFiscalCliArgs(const std::vector<std::string>& args) {
  std::string joined;
  for (const std::string& arg : args) {
    joined += (joined.empty() ? "" : " ") + arg;
  }
  return joined;
}

Task<FiscalCliStatus> checkFiscalCli(Ref ref) {
  std::shared_ptr<FiscalCliService> service = ref.watch(fiscalCliServiceProvider);
  co_return co_await service->check();
}

}  // namespace

FiscalCliService::FiscalCliService(std::shared_ptr<Scheduler> scheduler)
    : scheduler_(std::move(scheduler)), logger_(createLogger("FiscalCliService")) {}

bool FiscalCliService::isInstalled() const {
  try {
    std::error_code error;
    return std::filesystem::is_regular_file(FiscalCliPaths::binaryPath(), error);
  } catch (const std::exception&) {
    return false;
  }
}

Task<std::optional<boost::json::object>> FiscalCliService::emit(boost::json::object request) {
  if (!isInstalled()) {
    logger_->warn("Emissão local pedida sem o assinador instalado");
    co_return std::nullopt;
  }
  ProgramOutput output;
  try {
    ProgramRunOptions options{
        .environment = {},
        .workingDirectory = FiscalCliPaths::pluginDir(),
        .standardInput = toJsonText(request),
        .keepStandardOutput = kReplyKeep,
        // Read to its end so the program never blocks on it, and dropped.
        .keepStandardError = 0,
    };
    std::vector<std::string> argv{FiscalCliPaths::binaryPath().string(), "--type", "nfce"};
    Task<ProgramOutput> running =
        runProgram(std::move(argv), kEmitLimit, scheduler_, std::move(options));
    output = co_await std::move(running);
  } catch (const std::exception& error) {
    logger_->error("Falha ao assinar em contingência: {}", error.what());
    co_return std::nullopt;
  }
  if (output.timedOut()) {
    logger_->error("Falha ao assinar em contingência: sem resposta em {} s; processo encerrado",
                   std::chrono::duration_cast<std::chrono::seconds>(kEmitLimit).count());
    co_return std::nullopt;
  }
  if (output.inputError) {
    logger_->error("Falha ao assinar em contingência: a entrada não foi lida ({})",
                   *output.inputError);
    co_return std::nullopt;
  }
  co_return parseReply(output.standardOutput);
}

Task<std::optional<FiscalCliService::CliRun>> FiscalCliService::runShort(
    std::vector<std::string> args) {
  const std::string named = "FiscalCli " + joinedFiscalCliArgs(args);
  ProgramOutput output;
  try {
    std::vector<std::string> argv{FiscalCliPaths::binaryPath().string()};
    argv.insert(argv.end(), args.begin(), args.end());
    ProgramRunOptions options{.environment = {},
                              .workingDirectory = FiscalCliPaths::pluginDir(),
                              .standardInput = std::nullopt};
    Task<ProgramOutput> running =
        runProgram(std::move(argv), kCheckLimit, scheduler_, std::move(options));
    output = co_await std::move(running);
  } catch (const std::exception& error) {
    logger_->warn("{} falhou: {}", named, error.what());
    co_return std::nullopt;
  }
  if (output.timedOut()) {
    logger_->warn("{} falhou: sem resposta em {} s; processo encerrado", named,
                  std::chrono::duration_cast<std::chrono::seconds>(kCheckLimit).count());
    co_return std::nullopt;
  }
  co_return CliRun{.exitCode = *output.exitCode,
                   .output = output.standardOutput + output.standardError};
}

Task<std::optional<std::string>> FiscalCliService::version() {
  if (!isInstalled()) {
    co_return std::nullopt;
  }
  Task<std::optional<CliRun>> asking = runShort({"--version"});
  const std::optional<CliRun> run = co_await std::move(asking);
  if (!run || run->exitCode != 0) {
    co_return std::nullopt;
  }
  co_return fiscalCliTrimmedText(run->output);
}

Task<FiscalCliStatus> FiscalCliService::check() {
  if (!isInstalled()) {
    co_return FiscalCliStatus{.health = FiscalCliHealth::missing};
  }
  std::optional<std::string> installed = co_await version();
  Task<std::optional<CliRun>> asking = runShort({"--health"});
  const std::optional<CliRun> run = co_await std::move(asking);
  if (!run) {
    co_return FiscalCliStatus{.health = FiscalCliHealth::unreachable,
                              .version = std::move(installed)};
  }
  co_return FiscalCliStatus{
      .health = run->exitCode == 0 ? FiscalCliHealth::ok : FiscalCliHealth::failing,
      .version = std::move(installed),
      .detail = fiscalCliTrimmedText(run->output),
  };
}

const Provider<std::shared_ptr<FiscalCliService>> fiscalCliServiceProvider{
    "fiscalCliServiceProvider",
    [](Ref& ref) { return std::make_shared<FiscalCliService>(ref.read(schedulerProvider)); }};

const FutureProvider<FiscalCliStatus> fiscalCliStatusProvider{
    "fiscalCliStatusProvider", &checkFiscalCli, ProviderOptions{.autoDispose = true}};

}  // namespace pdv
