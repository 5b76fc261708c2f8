#include "tools/probe/fork_server.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <optional>
#include <string_view>

// Present only in sanitized builds.
extern "C" void __lsan_do_leak_check() __attribute__((weak));

namespace pdv::probe {

namespace {

bool forkServerReadExact(int fd, char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, data, size);
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got <= 0) {
      return false;
    }
    data += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

bool forkServerWriteExact(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0 && errno == EINTR) {
      continue;
    }
    if (put <= 0) {
      return false;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

std::optional<std::string> forkServerReadField(int fd) {
  unsigned char header[8];
  if (!forkServerReadExact(fd, reinterpret_cast<char*>(header), sizeof header)) {
    return std::nullopt;
  }
  std::uint64_t size = 0;
  for (int i = 7; i >= 0; --i) {
    size = (size << 8) | header[i];
  }
  // Far above any request a test sends; a larger one is a broken stream.
  if (size > (std::uint64_t{1} << 32)) {
    return std::nullopt;
  }
  std::string field(static_cast<std::size_t>(size), '\0');
  if (!forkServerReadExact(fd, field.data(), field.size())) {
    return std::nullopt;
  }
  return field;
}

bool forkServerWriteField(int fd, std::string_view field) {
  unsigned char header[8];
  std::uint64_t size = field.size();
  for (unsigned char& byte : header) {
    byte = static_cast<unsigned char>(size & 0xff);
    size >>= 8;
  }
  return forkServerWriteExact(fd, reinterpret_cast<const char*>(header), sizeof header) &&
         forkServerWriteExact(fd, field.data(), field.size());
}

std::optional<std::vector<std::string>> forkServerReadList(int fd) {
  const std::optional<std::string> count = forkServerReadField(fd);
  if (!count) {
    return std::nullopt;
  }
  char* end = nullptr;
  const unsigned long n = std::strtoul(count->c_str(), &end, 10);
  if (count->empty() || *end != '\0' || n > 1u << 20) {
    return std::nullopt;
  }
  std::vector<std::string> items;
  for (unsigned long i = 0; i < n; ++i) {
    std::optional<std::string> item = forkServerReadField(fd);
    if (!item) {
      return std::nullopt;
    }
    items.push_back(std::move(*item));
  }
  return items;
}

struct ForkServerRequest {
  std::string folder;
  std::string input;
  std::vector<std::string> args;
  std::vector<std::string> environment;
};

std::optional<ForkServerRequest> forkServerReadRequest(int fd) {
  ForkServerRequest request;
  std::optional<std::string> folder = forkServerReadField(fd);
  if (!folder) {
    return std::nullopt;
  }
  std::optional<std::string> input = forkServerReadField(fd);
  std::optional<std::vector<std::string>> args =
      input ? forkServerReadList(fd) : std::nullopt;
  std::optional<std::vector<std::string>> environment =
      args ? forkServerReadList(fd) : std::nullopt;
  if (!environment) {
    return std::nullopt;
  }
  request.folder = std::move(*folder);
  request.input = std::move(*input);
  request.args = std::move(*args);
  request.environment = std::move(*environment);
  return request;
}

// In the child: the request's streams, environment and folder, then the probe
// itself; exit() runs the same end-of-process checks as a fresh probe's.
[[noreturn]] void forkServerRunChild(const ProbeMain& probeMain, const ForkServerRequest& request,
                                     int in, int out, int err) {
  if (::dup2(in, STDIN_FILENO) < 0 || ::dup2(out, STDOUT_FILENO) < 0 ||
      ::dup2(err, STDERR_FILENO) < 0) {
    ::_exit(127);
  }
  ::close(in);
  ::close(out);
  ::close(err);
  ::clearenv();
  for (const std::string& entry : request.environment) {
    // putenv keeps the pointer: the copy lives as long as the process.
    ::putenv(::strdup(entry.c_str()));
  }
  ::tzset();
  if (::chdir(request.folder.c_str()) != 0) {
    std::cerr << "pdv-probe: cannot enter " << request.folder << '\n';
    std::exit(1);
  }
  const int status = probeMain(request.args);
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  // The leak check a sanitized probe makes at its exit, then the exit itself
  // without the sanitizer's tear-down: undoing what it set up for every
  // global would copy every page of that state this child shares with the
  // server, which costs more than the whole request.
  if (&__lsan_do_leak_check != nullptr) {
    __lsan_do_leak_check();
  }
  ::_exit(status);
}

// In the server: feeds the child its input while collecting both of its
// output streams (a child may write before it has read everything).
void forkServerExchange(int in, int out, int err, std::string_view input, std::string& outText,
                        std::string& errText) {
  std::size_t written = 0;
  if (input.empty()) {
    ::close(in);
    in = -1;
  }
  char buffer[64 * 1024];
  while (in >= 0 || out >= 0 || err >= 0) {
    pollfd fds[3] = {{in, POLLOUT, 0}, {out, POLLIN, 0}, {err, POLLIN, 0}};
    if (::poll(fds, 3, -1) < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    if (in >= 0 && (fds[0].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t put = ::write(in, input.data() + written, input.size() - written);
      if (put > 0) {
        written += static_cast<std::size_t>(put);
      }
      if (put < 0 && errno != EINTR && errno != EAGAIN) {
        written = input.size();  // the child closed its input: the rest is not read
      }
      if (written == input.size()) {
        ::close(in);
        in = -1;
      }
    }
    for (int i = 1; i <= 2; ++i) {
      int& fd = i == 1 ? out : err;
      if (fd >= 0 && (fds[i].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got > 0) {
          (i == 1 ? outText : errText).append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
          ::close(fd);
          fd = -1;
        }
      }
    }
  }
}

}  // namespace

int serveForks(const ProbeMain& probeMain, int requestFd, int answerFd) {
  // Writing to a child that has closed its input must not end the server.
  std::signal(SIGPIPE, SIG_IGN);
  while (std::optional<ForkServerRequest> request = forkServerReadRequest(requestFd)) {
    int in[2];
    int out[2];
    int err[2];
    if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(out, O_CLOEXEC) != 0 ||
        ::pipe2(err, O_CLOEXEC) != 0) {
      std::perror("pdv-probe: pipe");
      return 1;
    }
    const pid_t child = ::fork();
    if (child < 0) {
      std::perror("pdv-probe: fork");
      return 1;
    }
    if (child == 0) {
      ::close(in[1]);
      ::close(out[0]);
      ::close(err[0]);
      ::close(requestFd);
      ::close(answerFd);
      std::signal(SIGPIPE, SIG_DFL);
      forkServerRunChild(probeMain, *request, in[0], out[1], err[1]);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::close(err[1]);
    std::string outText;
    std::string errText;
    forkServerExchange(in[1], out[0], err[0], request->input, outText, errText);
    int wait = 0;
    while (::waitpid(child, &wait, 0) < 0 && errno == EINTR) {
    }
    const int status = WIFEXITED(wait) ? WEXITSTATUS(wait) : 128 + WTERMSIG(wait);
    if (!forkServerWriteField(answerFd, std::to_string(status)) ||
        !forkServerWriteField(answerFd, outText) || !forkServerWriteField(answerFd, errText)) {
      return 1;
    }
  }
  return 0;
}

}  // namespace pdv::probe
