// The script process (program vexo5-scripts): the safe Tcl interpreter that
// definition files run in, apart from the program. The script host starts
// it and talks to it over the stream socket on descriptor 3 (scriptwire.h):
// it evaluates what the host asks, and hands every call of a host command
// back to the host.
//
// Whatever a definition does here cannot take the program down: the process
// runs under an address-space limit (Tcl ends it when an allocation fails),
// a crash or a stack overflow ends only this process, and it ends with the
// program. Each evaluation runs under Tcl's command and time limits, and the
// definitions cannot create interpreters of their own (the command interp is
// hidden from them), so no child can run without those limits.
//
// Arguments: the address-space limit in megabytes (0: none) and the host's
// process id.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <tcl.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "scriptwire.h"

#if defined(__SANITIZE_ADDRESS__)
#define VX_SCRIPT_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_SCRIPT_ASAN 1
#endif
#endif

namespace {

using scriptwire::Message;

constexpr int kSocket = 3;
// Longest result or error text handed back; longer ones are cut.
constexpr size_t kMaxText = 1u << 20;

Tcl_Interp* g_parent = nullptr;
Tcl_Interp* g_child = nullptr;
long g_command_limit = 0;
long g_time_limit_ms = 0;
int g_depth = 0;
Tcl_ObjCmdProc* g_cmdcount = nullptr;
ClientData g_cmdcount_data = nullptr;

bool write_all(const char* p, size_t n) {
  while (n > 0) {
    const ssize_t w = send(kSocket, p, n, MSG_NOSIGNAL);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    p += w;
    n -= size_t(w);
  }
  return true;
}

bool read_all(char* p, size_t n) {
  while (n > 0) {
    const ssize_t r = read(kSocket, p, n);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return false;
    p += r;
    n -= size_t(r);
  }
  return true;
}

// The host is gone or speaks nonsense: nothing is left to do.
[[noreturn]] void leave() { _exit(0); }

void send_message(const Message& m) {
  const std::string bytes = scriptwire::pack(m);
  if (bytes.empty() || !write_all(bytes.data(), bytes.size())) leave();
}

Message receive() {
  char head[4];
  if (!read_all(head, 4)) leave();
  const uint32_t n = scriptwire::get32(head);
  if (n > scriptwire::kMaxMessage) leave();
  std::string body(n, '\0');
  if (!read_all(body.data(), n)) leave();
  Message m;
  if (!scriptwire::unpack(body, m)) leave();
  return m;
}

// Tcl gives up (an allocation failed, most often): the host hears why.
[[noreturn]] void on_panic(const char* format, ...) {
  static char text[512];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(text, sizeof text, format, ap);
  va_end(ap);
  // Packed by hand: no allocation when memory has run out.
  static char out[600];
  const uint32_t len = uint32_t(std::strlen(text));
  const uint32_t body = 1 + 4 + 4 + len;
  char* p = out;
  auto word = [&p](uint32_t v) {
    for (int k = 0; k < 4; ++k) *p++ = char((v >> (8 * k)) & 0xFF);
  };
  word(body);
  *p++ = scriptwire::kPanic;
  word(1);
  word(len);
  std::memcpy(p, text, len);
  write_all(out, size_t(p - out) + len);
  _exit(70);
}

std::string cut(const char* text) {
  std::string s = text ? text : "";
  if (s.size() > kMaxText) {
    size_t n = kMaxText;
    while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;  // whole characters
    s.resize(n);
  }
  return s;
}

// The command and time limits from now, for an evaluation that is not nested
// in another one.
void arm_limits() {
  if (g_depth > 0) return;
  Tcl_LimitTypeReset(g_child, TCL_LIMIT_COMMANDS);
  Tcl_LimitTypeReset(g_child, TCL_LIMIT_TIME);
  if (g_time_limit_ms > 0) {
    Tcl_Time t;
    Tcl_GetTime(&t);
    const long long usec = (long long)t.usec + (long long)g_time_limit_ms * 1000;
    t.sec += long(usec / 1000000);
    t.usec = long(usec % 1000000);
    Tcl_LimitSetTime(g_child, &t);
    Tcl_LimitTypeSet(g_child, TCL_LIMIT_TIME);
  }
  if (g_command_limit > 0 && g_cmdcount) {
    Tcl_Obj* word = Tcl_NewStringObj("cmdcount", -1);
    Tcl_IncrRefCount(word);
    long count = -1;
    if (g_cmdcount(g_cmdcount_data, g_child, 1, &word) != TCL_OK ||
        Tcl_GetLongFromObj(nullptr, Tcl_GetObjResult(g_child), &count) != TCL_OK)
      count = -1;
    Tcl_DecrRefCount(word);
    Tcl_ResetResult(g_child);
    if (count >= 0) {
      const long long limit = (long long)count + g_command_limit;
      Tcl_LimitSetCommands(g_child, int(limit > INT_MAX ? INT_MAX : limit));
      Tcl_LimitTypeSet(g_child, TCL_LIMIT_COMMANDS);
    }
  }
}

Message evaluation_reply(int rc) {
  std::string info, code;
  Tcl_Obj* opts = Tcl_GetReturnOptions(g_child, rc);
  Tcl_IncrRefCount(opts);
  Tcl_Obj* key = Tcl_NewStringObj("-errorinfo", -1);
  Tcl_IncrRefCount(key);
  Tcl_Obj* v = nullptr;
  if (Tcl_DictObjGet(nullptr, opts, key, &v) == TCL_OK && v) info = cut(Tcl_GetString(v));
  Tcl_SetStringObj(key, "-errorcode", -1);
  v = nullptr;
  if (Tcl_DictObjGet(nullptr, opts, key, &v) == TCL_OK && v) code = cut(Tcl_GetString(v));
  Tcl_DecrRefCount(key);
  Tcl_DecrRefCount(opts);
  return {scriptwire::kReply, {std::to_string(rc), cut(Tcl_GetStringResult(g_child)), info, code}};
}

// A definition file's text, evaluated as Tcl evaluates a file.
int evaluate_script(const std::string& name, const std::string& text) {
  const int rc = Tcl_EvalEx(g_child, text.data(), int(text.size()), TCL_EVAL_GLOBAL);
  if (rc == TCL_ERROR) {
    Tcl_Obj* where = Tcl_ObjPrintf("\n    (file \"%.150s\" line %d)", name.c_str(), Tcl_GetErrorLine(g_child));
    Tcl_AppendObjToErrorInfo(g_child, where);
  }
  return rc;
}

void handle(const Message& m);

// A host command called by a script: the host runs it and answers; until
// then the host may ask for evaluations of its own.
int forward(ClientData cd, Tcl_Interp* ip, int objc, Tcl_Obj* const objv[]) {
  Message call{scriptwire::kCall, {static_cast<const char*>(cd)}};
  size_t total = 0;
  for (int i = 1; i < objc; ++i) {
    int len = 0;
    const char* s = Tcl_GetStringFromObj(objv[i], &len);
    total += size_t(len) + 4;
    if (total > scriptwire::kMaxMessage - 1024) {
      Tcl_SetObjResult(ip, Tcl_ObjPrintf("the arguments of %s exceed %u bytes", static_cast<const char*>(cd),
                                         unsigned(scriptwire::kMaxMessage - 1024)));
      return TCL_ERROR;
    }
    call.fields.emplace_back(s, size_t(len));
  }
  send_message(call);
  for (;;) {
    Message m = receive();
    if (m.kind != scriptwire::kReply) {
      handle(m);
      continue;
    }
    if (m.fields.size() != 4) leave();
    const int code = std::atoi(m.fields[0].c_str());
    Tcl_Obj* opts = Tcl_NewDictObj();
    Tcl_IncrRefCount(opts);
    Tcl_DictObjPut(nullptr, opts, Tcl_NewStringObj("-code", -1), Tcl_NewIntObj(code));
    Tcl_DictObjPut(nullptr, opts, Tcl_NewStringObj("-level", -1), Tcl_NewIntObj(0));
    if (code == TCL_ERROR) {
      if (!m.fields[3].empty()) Tcl_DictObjPut(nullptr, opts, Tcl_NewStringObj("-errorcode", -1),
                                                Tcl_NewStringObj(m.fields[3].data(), int(m.fields[3].size())));
      if (!m.fields[2].empty()) Tcl_DictObjPut(nullptr, opts, Tcl_NewStringObj("-errorinfo", -1),
                                                Tcl_NewStringObj(m.fields[2].data(), int(m.fields[2].size())));
    }
    Tcl_SetObjResult(ip, Tcl_NewStringObj(m.fields[1].data(), int(m.fields[1].size())));
    const int rc = Tcl_SetReturnOptions(ip, opts);
    Tcl_DecrRefCount(opts);
    return rc;
  }
}

void free_name(ClientData cd) { std::free(cd); }

void handle(const Message& m) {
  const auto& f = m.fields;
  auto reply = [](std::initializer_list<std::string> fields) { send_message({scriptwire::kReply, fields}); };
  switch (m.kind) {
    case scriptwire::kEval:
    case scriptwire::kWords:
    case scriptwire::kScript: {
      if ((m.kind == scriptwire::kEval && f.size() != 1) || (m.kind == scriptwire::kScript && f.size() != 2) ||
          f.empty())
        leave();
      arm_limits();
      ++g_depth;
      int rc;
      if (m.kind == scriptwire::kEval) {
        rc = Tcl_EvalEx(g_child, f[0].data(), int(f[0].size()), TCL_EVAL_GLOBAL);
      } else if (m.kind == scriptwire::kScript) {
        rc = evaluate_script(f[0], f[1]);
      } else {
        std::vector<Tcl_Obj*> objv;
        for (const std::string& w : f) {
          objv.push_back(Tcl_NewStringObj(w.data(), int(w.size())));
          Tcl_IncrRefCount(objv.back());
        }
        rc = Tcl_EvalObjv(g_child, int(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
        for (Tcl_Obj* o : objv) Tcl_DecrRefCount(o);
      }
      --g_depth;
      send_message(evaluation_reply(rc));
      return;
    }
    case scriptwire::kGetVar: {
      if (f.empty() || f.size() > 2) leave();
      const char* v = Tcl_GetVar2(g_child, f[0].c_str(), f.size() > 1 ? f[1].c_str() : nullptr, TCL_GLOBAL_ONLY);
      if (v) reply({"1", cut(v)});
      else reply({"0"});
      return;
    }
    case scriptwire::kSetVar: {
      if (f.size() != 4) leave();
      Tcl_Obj* value = Tcl_NewStringObj(f[3].data(), int(f[3].size()));
      if (Tcl_SetVar2Ex(g_child, f[0].c_str(), f[1] == "1" ? f[2].c_str() : nullptr, value,
                        TCL_GLOBAL_ONLY | TCL_LEAVE_ERR_MSG))
        reply({"1"});
      else
        reply({"0", cut(Tcl_GetStringResult(g_child))});
      return;
    }
    case scriptwire::kUnsetVar:
      if (f.size() != 1) leave();
      reply({Tcl_UnsetVar(g_child, f[0].c_str(), TCL_GLOBAL_ONLY) == TCL_OK ? "1" : "0"});
      return;
    case scriptwire::kAlias: {
      if (f.size() != 1) leave();
      char* name = strdup(f[0].c_str());
      if (!name) leave();
      Tcl_CreateObjCommand(g_child, name, forward, name, free_name);
      reply({"1"});
      return;
    }
    case scriptwire::kLimits:
      if (f.size() != 2) leave();
      g_command_limit = std::max(0L, std::atol(f[0].c_str()));
      g_time_limit_ms = std::max(0L, std::atol(f[1].c_str()));
      reply({"1"});
      return;
    case scriptwire::kQuit:
      Tcl_DeleteInterp(g_child);
      Tcl_DeleteInterp(g_parent);
      leave();
    default:
      leave();
  }
}

void limit_resources(long memory_mb) {
  struct rlimit none = {0, 0};
  setrlimit(RLIMIT_CORE, &none);
#ifndef VX_SCRIPT_ASAN
  if (memory_mb > 0) {
    struct rlimit as;
    as.rlim_cur = as.rlim_max = rlim_t(memory_mb) << 20;
    setrlimit(RLIMIT_AS, &as);
  }
#else
  (void)memory_mb;  // the address sanitizer reserves more than any limit; its own options bound the heap
#endif
}

}  // namespace

int main(int argc, char** argv) {
  // Ends with the host, and sees no descriptor of it but the socket.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc < 3 || getppid() != pid_t(std::atol(argv[2]))) return 0;
  for (int fd = kSocket + 1; fd < 1024; ++fd) close(fd);
  if (fcntl(kSocket, F_GETFD) < 0) return 0;
  signal(SIGPIPE, SIG_IGN);
  limit_resources(std::atol(argv[1]));

  Tcl_SetPanicProc(on_panic);
  Tcl_FindExecutable(argv[0]);
  g_parent = Tcl_CreateInterp();
  g_child = g_parent ? Tcl_CreateSlave(g_parent, "ctcl", 1) : nullptr;
  if (!g_child) return 1;
  // No interpreters of the definitions' own: a child could be given no limits.
  Tcl_HideCommand(g_child, "interp", "interp");
  // The child's own command counter, taken before any script could rename
  // or replace [info].
  Tcl_CmdInfo info;
  if (Tcl_GetCommandInfo(g_child, "::tcl::info::cmdcount", &info) && info.isNativeObjectProc) {
    g_cmdcount = info.objProc;
    g_cmdcount_data = info.objClientData;
  }
  Tcl_SetVar(g_parent, "tcl_precision", "17", TCL_GLOBAL_ONLY);
  send_message({scriptwire::kHello, {}});
  for (;;) handle(receive());
}
