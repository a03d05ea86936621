// The script host's side of its script process.
#include "scriptprocess.h"

#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "scriptbind.h"

extern char** environ;

#if defined(__SANITIZE_ADDRESS__)
#define VX_HOST_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_HOST_ASAN 1
#endif
#endif

namespace fs = std::filesystem;

namespace scriptbind {

namespace {

// Time the process has to come up.
constexpr long kStartMs = 20000;
// Time the process has to end after it was asked to.
constexpr long kQuitMs = 2000;

long long now_ms() {
  timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000 + t.tv_nsec / 1000000;
}

std::string describe_status(int status) {
  if (WIFSIGNALED(status)) {
    const int sig = WTERMSIG(status);
    const char* name = sigdescr_np(sig);
    return "signal " + std::to_string(sig) + (name ? std::string(", ") + name : std::string());
  }
  if (WIFEXITED(status)) return "exit status " + std::to_string(WEXITSTATUS(status));
  return "status " + std::to_string(status);
}

}  // namespace

std::string script_process_program() {
  std::vector<fs::path> folders;
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&tclInitDynamicDll), &info) && info.dli_fname) {
    std::error_code ec;
    fs::path lib = fs::canonical(info.dli_fname, ec);
    if (!ec) folders.push_back(lib.parent_path());
  }
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(exe.parent_path());
  for (const fs::path& f : folders) {
    fs::path p = f / CTCL_PROCESS_PROGRAM;
    if (fs::exists(p, ec)) return p.string();
  }
  return folders.empty() ? std::string(CTCL_PROCESS_PROGRAM) : (folders.front() / CTCL_PROCESS_PROGRAM).string();
}

ScriptProcess::~ScriptProcess() { stop(); }

bool ScriptProcess::start() {
  stop();
  failure_ = kNotStarted;
  detail_.clear();
  int sv[2];
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, sv) != 0) {
    detail_ = std::strerror(errno);
    return false;
  }
  // The process's end sits on descriptor 3 there; a copy above it keeps
  // dup2 from meeting itself.
  const int theirs = fcntl(sv[1], F_DUPFD_CLOEXEC, 10);
  close(sv[1]);
  const std::string program = script_process_program();
  const std::string memory = std::to_string(CTCL_PROCESS_MEMORY_MB), host = std::to_string(getpid());
  std::vector<char*> argv = {const_cast<char*>(program.c_str()), const_cast<char*>(memory.c_str()),
                             const_cast<char*>(host.c_str()), nullptr};
  std::vector<std::string> env_text;
  for (char** e = environ; e && *e; ++e)
    if (std::strncmp(*e, "ASAN_OPTIONS=", 13) != 0) env_text.emplace_back(*e);
#ifdef VX_HOST_ASAN
  // The address sanitizer cannot run under an address-space limit: its own
  // options bound the process's heap instead.
  const char* asan = std::getenv("ASAN_OPTIONS");
  env_text.push_back(std::string("ASAN_OPTIONS=") + (asan ? asan : "") +
                     ":allocator_may_return_null=1:max_allocation_size_mb=" + std::to_string(CTCL_PROCESS_MEMORY_MB) +
                     ":hard_rss_limit_mb=" + std::to_string(2 * CTCL_PROCESS_MEMORY_MB) + ":detect_leaks=0");
#else
  if (const char* asan = std::getenv("ASAN_OPTIONS")) env_text.push_back(std::string("ASAN_OPTIONS=") + asan);
#endif
  std::vector<char*> envp;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, theirs, 3);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  const int rc = theirs < 0 ? EBADF : posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (theirs >= 0) close(theirs);
  if (rc != 0) {
    close(sv[0]);
    detail_ = program + ": " + std::strerror(rc);
    return false;
  }
  pid_ = pid;
  fd_ = sv[0];
  failure_ = kNone;
  scriptwire::Message hello;
  if (receive(hello, kStartMs) != 1 || hello.kind != scriptwire::kHello) {
    const std::string why = failure_ == kNone ? std::string("no answer") : detail_;
    failure_ = kNone;
    fail(kNotStarted, program + ": " + why);
    return false;
  }
  return true;
}

bool ScriptProcess::send(const scriptwire::Message& m) {
  if (!alive()) return false;
  const std::string bytes = scriptwire::pack(m);
  if (bytes.empty()) {
    fail(kUnreadable, "a request beyond the size the process takes");
    return false;
  }
  const char* p = bytes.data();
  size_t n = bytes.size();
  while (n > 0) {
    const ssize_t w = ::send(fd_, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) {
      reap(false);
      return false;
    }
    p += w;
    n -= size_t(w);
  }
  return true;
}

int ScriptProcess::receive(scriptwire::Message& m, long wait_ms) {
  const long long deadline = wait_ms > 0 ? now_ms() + wait_ms : 0;
  auto read_exact = [&](char* p, size_t n) -> int {
    while (n > 0) {
      int timeout = -1;
      if (deadline) {
        const long long left = deadline - now_ms();
        if (left <= 0) return 0;
        timeout = int(left > 1000000 ? 1000000 : left);
      }
      pollfd pfd{fd_, POLLIN, 0};
      const int ready = poll(&pfd, 1, timeout);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0) return -1;
      if (ready == 0) continue;  // the deadline is looked at again
      const ssize_t r = read(fd_, p, n);
      if (r < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (r <= 0) return -1;
      p += r;
      n -= size_t(r);
    }
    return 1;
  };
  char head[4];
  int got = read_exact(head, 4);
  if (got == 1) {
    const uint32_t n = scriptwire::get32(head);
    if (n > scriptwire::kMaxMessage) {
      fail(kUnreadable, "a message of " + std::to_string(n) + " bytes");
      return -1;
    }
    std::string body(n, '\0');
    got = read_exact(body.data(), n);
    if (got == 1 && !scriptwire::unpack(body, m)) {
      fail(kUnreadable, "a message that is not well formed");
      return -1;
    }
  }
  if (got == 0) {
    fail(kTimeLimit, "");
    return 0;
  }
  if (got < 0) {
    reap(false);
    return -1;
  }
  return 1;
}

bool ScriptProcess::request(const scriptwire::Message& request, scriptwire::Message& reply,
                            const std::function<scriptwire::Message(const scriptwire::Message&)>& on_call,
                            long wait_ms) {
  if (!send(request)) return false;
  for (;;) {
    scriptwire::Message m;
    if (receive(m, wait_ms) != 1) return false;
    switch (m.kind) {
      case scriptwire::kReply:
        reply = std::move(m);
        return true;
      case scriptwire::kCall: {
        if (m.fields.empty()) {
          fail(kUnreadable, "a call without a command");
          return false;
        }
        const scriptwire::Message answer = on_call(m);
        if (!send(answer)) return false;
        break;
      }
      case scriptwire::kPanic: {
        const std::string text = m.fields.empty() ? std::string() : m.fields[0];
        fail(text.find("alloc") != std::string::npos ? kMemory : kEnded, text);
        return false;
      }
      default:
        fail(kUnreadable, std::string("a message of kind ") + m.kind);
        return false;
    }
  }
}

void ScriptProcess::fail(Failure why, const std::string& detail) {
  if (failure_ == kNone) {
    failure_ = why;
    detail_ = detail;
  }
  reap(true);
}

void ScriptProcess::reap(bool kill_first) {
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
  }
  if (pid_ <= 0) return;
  if (kill_first) kill(pid_, SIGKILL);
  int status = 0;
  pid_t r = 0;
  // A process that closed its end is ending: its status says how.
  const long long give_up = now_ms() + kQuitMs;
  while ((r = waitpid(pid_, &status, WNOHANG)) == 0 && now_ms() < give_up) {
    timespec pause{0, 5 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  if (r == 0) {
    kill(pid_, SIGKILL);
    r = waitpid(pid_, &status, 0);
  }
  if (failure_ == kNone) {
    failure_ = kEnded;
    detail_ = r == pid_ ? describe_status(status) : std::string("lost");
  }
  pid_ = 0;
}

void ScriptProcess::stop() {
  if (pid_ > 0 && failure_ == kNone) {
    const std::string bytes = scriptwire::pack({scriptwire::kQuit, {}});
    (void)!::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    // Asked to quit: its end is no failure.
    failure_ = kNotStarted;
    reap(false);
  } else if (pid_ > 0) {
    reap(true);
  }
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  failure_ = kNotStarted;
  detail_.clear();
}

}  // namespace scriptbind
