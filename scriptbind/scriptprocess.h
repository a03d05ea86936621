// The script host's side of its script process (scriptrunner.cpp): starts
// the process beside the program, sends it requests and takes its replies,
// answers the host commands it calls meanwhile, and notices when it fails.
#pragma once
#include <sys/types.h>

#include <functional>
#include <string>

#include "scriptwire.h"

// Name of the script process's program, in the folder of the script host's
// library.
#define CTCL_PROCESS_PROGRAM "vexo5-scripts"
// Address space the script process may use, in megabytes.
#define CTCL_PROCESS_MEMORY_MB 512L
// Time a request may take beyond the evaluation's own time limit before the
// process is stopped, in milliseconds.
#define CTCL_PROCESS_GRACE_MS 2000L

namespace scriptbind {

class ScriptProcess {
 public:
  // Why the process is no longer there.
  enum Failure { kNone, kNotStarted, kTimeLimit, kMemory, kEnded, kUnreadable };

  ScriptProcess() = default;
  ScriptProcess(const ScriptProcess&) = delete;
  ScriptProcess& operator=(const ScriptProcess&) = delete;
  ~ScriptProcess();

  // Starts the program beside the library; false with failure() kNotStarted.
  bool start();
  bool alive() const { return pid_ > 0 && failure_ == kNone; }
  // Sends request and waits for its reply. Every host-command call that comes
  // first is answered with on_call's reply. wait_ms bounds each wait for the
  // process (0: no bound); when it passes, the process is stopped. false when
  // the process failed (failure() and detail() say how).
  bool request(const scriptwire::Message& request, scriptwire::Message& reply,
               const std::function<scriptwire::Message(const scriptwire::Message&)>& on_call, long wait_ms);
  // Ends the process (asks it to quit, then makes sure).
  void stop();
  Failure failure() const { return failure_; }
  // The Tcl text of a panic, the signal or the exit status.
  const std::string& detail() const { return detail_; }
  pid_t pid() const { return pid_; }

 private:
  bool send(const scriptwire::Message& m);
  // 1 a message, 0 the wait ran out, -1 the process is gone or sent nonsense.
  int receive(scriptwire::Message& m, long wait_ms);
  void fail(Failure why, const std::string& detail);
  void reap(bool kill_first);

  pid_t pid_ = 0;
  int fd_ = -1;
  Failure failure_ = kNotStarted;
  std::string detail_;
};

// The path of the script process's program.
std::string script_process_program();

}  // namespace scriptbind
