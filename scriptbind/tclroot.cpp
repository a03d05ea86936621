// CTclRoot: life cycle, values, events, evaluations and results.
#include "tclroot.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <vector>

#include "basekit.h"
#include "scriptbind.h"
#include "scriptbind_internal.h"
#include "scriptprocess.h"
#include "scriptwire.h"
#include "tcltable.h"

namespace fs = std::filesystem;

namespace {

// The result has at most one 16-bit unit per input byte, plus the terminator, so a buffer sized by
// strlen is long enough for UTF-8 input. A null text gives an empty string.
std::u16string wide(const char* text) {
  if (!text) return {};
  std::vector<wchar16> buf(std::strlen(text) + 1);
  AnsiToUnicode(text, buf.data(), int(buf.size()));
  return buf.data();
}

// Three bytes per 16-bit unit are enough for UTF-8: a single unit needs at most three, and a
// surrogate pair, which is two units, needs four.
std::string narrow(const std::u16string& text) {
  std::vector<char> buf(text.size() * 3 + 1);
  UnicodeToAnsi(text.c_str(), buf.data(), int(buf.size()));
  return buf.data();
}

// Changes ASCII letters only and ignores the locale, so "ctcl_" becomes "CTCL_" on every machine
// and bytes of UTF-8 characters stay as they are.
std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

// Cuts a UTF-8 text that snprintf cut at its end back to whole characters.
void trim_utf8_tail(char* s) {
  // Steps back over continuation bytes to the lead byte of the last character, then compares the
  // length that byte announces with the bytes present. Example: "a" followed by a lone C3 has n =
  // 2 and i = 2; C3 needs 2 bytes but only 1 is there, so the C3 is replaced by the terminator. A
  // complete last character is left alone.
  size_t n = std::strlen(s);
  size_t i = n;
  while (i > 0 && (static_cast<unsigned char>(s[i - 1]) & 0xC0) == 0x80) --i;
  if (i == 0) return;
  unsigned char lead = static_cast<unsigned char>(s[i - 1]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (n - (i - 1) < need) s[i - 1] = 0;
}

// Cuts a text to at most n bytes of whole UTF-8 characters.
void cut_utf8(std::string& s, size_t n) {
  // Past this test n is below the size, so s[n] can be read. It is the first byte to be dropped;
  // while it is a continuation byte the cut would split a character and moves left. Example: bytes
  // 61 C3 A9 with n = 2 move to n = 1 and leave "a".
  if (s.size() <= n) return;
  while (n > 0 && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
  s.resize(n);
}

// Gives createPrefixedString a pointer that outlives the call when it cannot allocate.
const std::u16string kEmpty;

using scriptwire::Message;

// Host commands called one inside another (a script that sources a file
// that calls a host command ...) beyond this are refused.
constexpr int kMaxCallDepth = 64;
// Largest result handed back to a script from a host command, in bytes.
constexpr size_t kMaxCallResult = 1u << 20;
// Largest definition file read.
constexpr uintmax_t kMaxDefinitionBytes = 16u << 20;

// Messages of the script process's failures.
constexpr long kProcessStopped = 120410, kStoppedTime = 120411, kStoppedMemory = 120412, kStoppedEnded = 120413,
               kProcessNotStarted = 120414;

}  // namespace

// Puts the argument in place of the first "%s" as plain text; it is not used as a format. Callers
// hand the finished message on through setErrMsg("%s", ...), so a percent sign inside a file name
// or error text is not taken for a conversion. Without a text for the number, host_message(118001,
// "x") gives "Message 118001: x".
std::string scriptbind::host_message(long number, const std::string& argument) {
  std::string t = bk::to_utf8(GetVexoMessage(number));
  if (t.empty()) return "Message " + std::to_string(number) + ": " + argument;
  size_t p = t.find("%s");
  if (p != std::string::npos) t.replace(p, 2, argument);
  return t;
}

CTclRoot::CTclRoot() = default;

// The translator stops first because its halt handler can still call host commands. Libraries and
// memory blocks are released only after that.
CTclRoot::~CTclRoot() {
  if (m_parent) CTclRoot::stopTranslator();
  unloadLibraries();
  memDeleteAll();
}

// ---------------------------------------------------------------- life cycle

bool CTclRoot::started() const { return m_parent && m_process && m_process->alive(); }

long CTclRoot::scriptProcessId() const { return started() ? long(m_process->pid()) : 0; }

// On a translator that already runs, startTranslator returns 0 at once, and the commands are then
// registered again.
int CTclRoot::initialize() {
  int rc = startTranslator();
  return rc != 0 ? rc : addFuncsToXlator();
}

// Brings up two halves: the script process, which evaluates all text sent through evaluate, and
// m_parent, an interpreter on the host's side in which callHostCommand runs the host commands. The
// limits go out before the first script, and the utilities are added before the default handlers
// are evaluated.
int CTclRoot::startTranslator() {
  if (started()) return 0;
  // Reached with m_parent set only when the process has died. The old interpreter and its tables
  // must go before new ones are made; inside a host command stopTranslator refuses, and so does
  // this start.
  if (m_parent && stopTranslator() != 0) return 1;  // a host whose process failed starts afresh
  scriptbind::init_tcl();
  scriptbind::bound_table();
  m_process = std::make_unique<scriptbind::ScriptProcess>();
  if (!m_process->start()) {
    // Copied before the reset destroys the object that supplies it. m_parent is still null here,
    // so setErrMsg writes straight to the last result.
    std::string why = m_process->detail();
    m_process.reset();
    setErrMsg("%s", scriptbind::host_message(kProcessNotStarted, why).c_str());
    showLastResult();
    return 1;
  }
  m_parent = TCLT(CreateInterp)();
  if (!m_parent) {
    m_process.reset();
    return 1;
  }
  // Allows processLost to report once more, this time for the new process.
  m_lostTold = false;
  m_result.clear();
  sendLimits();
  CtclCommands::addUtilities(this);
  loadGlobalVarsIntoXlator();
  loadDefaultHandlers();
  // Tcl's own variable, so it must be set without the prefix.
  setUnprefixedString("tcl_interactive", "0");
  // The program reads definition files through the script encoding.
  SetScriptEncoding(nullptr, 0);
  // The return codes of the steps above are not looked at; what counts is whether the process
  // survived them.
  return started() ? 0 : 1;
}

// Returns 0 also when there is nothing to stop, and 1 when called from inside a host command,
// since callHostCommand is then still using m_parent.
int CTclRoot::stopTranslator() {
  if (!m_parent) return 0;
  if (m_callDepth > 0) return 1;  // not from inside one of its own commands
  if (started()) {
    if (m_debugMode && doesHandlerHandleEvent("end_debug")) doInternalEvent("end_debug");
    std::string halt = prefixedEvent("halt");
    evalWords({halt.c_str()}); // a failure is of no interest when stopping
  }
  // Done for a process that has already failed too, which is why it stands outside the started()
  // test. The process goes before m_parent, as its calls are run in that interpreter.
  if (m_process) m_process->stop();
  m_process.reset();
  TCLT(DeleteInterp)(m_parent);
  m_parent = nullptr;
  // Both tables belong to the interpreter just deleted. Emptying m_values ends the life of the
  // pointers that getAssociativeArray, getArrayValue and getUnprefixedVar returned.
  m_hostCommands.clear();
  m_values.clear();
  return 0;
}

// Evaluates a definition file and then its boot handler, if it has one. Errors come back as Tcl
// codes, and each has been shown to the user by the time this returns.
int CTclRoot::loadEventHandlers(const char* path) {
  if (!started()) {
    setErrMsg("%s", scriptbind::host_message(118002, "").c_str());
    showLastResult();
    return TCL_ERROR;
  }
  if (!path) path = "";
  // Path and folder are recorded before the evaluation, so they are already in place while the
  // file runs, and they stay set if it fails. "defs/a.tcl" gives the folder "defs", a bare "a.tcl"
  // gives ".".
  m_definitionFile = path;
  m_definitionFolder = fs::path(path).parent_path().string();
  if (m_definitionFolder.empty()) m_definitionFolder = ".";
  m_readFiles.insert(path);
  int rc = evalFile(path);
  if (rc != TCL_OK) {
    if (!started()) return rc;  // the process failed, and the user was told
    std::string info, code;
    errorDetails(rc, info, code);
    setErrMsg("TCL error returned when evaluating file %s\n Trace: Error Code=%s Error Info%s", path, code.c_str(),
              info.c_str());
    showLastResult();
    return rc;
  }
  if (doesHandlerHandleEvent("boot")) {
    std::string boot = prefixedEvent("boot");
    evalWords({boot.c_str()}); // its failure is the definition file's own affair
  }
  return 0;
}

int CTclRoot::loadGlobalVarsIntoXlator() {
  int rc = addDateAndLognameToXlator();
  return setString("vexo_version", "VEXO VER 5.0") | rc;
}

// A text that fails does not keep the later ones from being loaded; the result is 1 if at least
// one failed. insertPrefix returns an allocated copy, which is freed in each round.
int CTclRoot::loadDefaultHandlers() {
  int rc = 0;
  for (const char* text : scriptbind::kBuiltinTexts) {
    char* t = insertPrefix(text);
    rc |= execCommand(t);
    memFree(t);
  }
  return rc;
}

// Either buffer may be null or have size 0 and is then skipped; longer texts are cut to the given
// size.
void CTclRoot::getDateAndLogname(char* date, int dateSize, char* logname, int lognameSize) {
  if (date && dateSize > 0) {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[64] = "";
    asctime_r(&tm, buf);
    // asctime_r ends its text with a newline, which would otherwise become part of the script
    // variable.
    if (char* nl = std::strchr(buf, '\n')) *nl = 0;
    std::snprintf(date, size_t(dateSize), "%s", buf);
  }
  if (logname && lognameSize > 0) std::snprintf(logname, size_t(lognameSize), "%s", "VEXO");
}

// The bitwise "or" makes both assignments run even if one fails.
int CTclRoot::addDateAndLognameToXlator() {
  char date[64], logname[32];
  getDateAndLogname(date, sizeof date, logname, sizeof logname);
  return setString("date", date) | setString("logname", logname);
}

// Negative values are stored as 0. Limits set while nothing runs are kept in the members, and
// startTranslator sends them to each new process.
void CTclRoot::setEvalLimits(long commands, long milliseconds) {
  m_commandLimit = commands > 0 ? commands : 0;
  m_timeLimitMs = milliseconds > 0 ? milliseconds : 0;
  if (started()) sendLimits();
}

// The reply holds nothing needed here; if the process fails on the request, ask has already
// reported it.
void CTclRoot::sendLimits() {
  Message reply;
  ask({scriptwire::kLimits, {std::to_string(m_commandLimit), std::to_string(m_timeLimitMs)}}, reply);
}

// ---------------------------------------------------------------- evaluation

bool CTclRoot::ask(const Message& request, Message& reply) {
  // Every exchange with the process made by this class goes through here after the start, so a
  // failure is noticed in one place. False means that no reply can be used.
  if (!started()) return false;
  // The process answers within the evaluation's time limit and a grace, or
  // is stopped.
  const long wait = m_timeLimitMs > 0 ? m_timeLimitMs + CTCL_PROCESS_GRACE_MS : 0;
  // Before the reply arrives the script may call host commands, which the lambda runs. Host code
  // can therefore run, and start further evaluations, inside this one call, and members such as
  // m_result may change meanwhile.
  const bool ok = m_process->request(
      request, reply, [this](const Message& call) { return callHostCommand(call); }, wait);
  if (!ok) processLost();
  return ok;
}

// Reports the end of a process once. With nested calls several ask frames may see the same failure
// while they return, and m_lostTold keeps each of them from opening its own message box.
void CTclRoot::processLost() {
  if (m_lostTold || !m_process) return;
  m_lostTold = true;
  std::string reason;
  switch (m_process->failure()) {
    case scriptbind::ScriptProcess::kTimeLimit: {
      char seconds[32];
      // Shows milliseconds as seconds without trailing zeros: 1500 becomes "1.5" and 2000 becomes
      // "2".
      std::snprintf(seconds, sizeof seconds, "%g", double(m_timeLimitMs) / 1000.0);
      reason = scriptbind::host_message(kStoppedTime, seconds);
      break;
    }
    case scriptbind::ScriptProcess::kMemory:
      reason = scriptbind::host_message(kStoppedMemory, m_process->detail());
      break;
    default:
      reason = scriptbind::host_message(kStoppedEnded, m_process->detail());
      break;
  }
  setErrMsg("%s", scriptbind::host_message(kProcessStopped, reason).c_str());
  showLastResult();
}

// The reply has four fields: Tcl code, result, error info and error code, in the order
// callHostCommand also uses. Only m_result is filled; a caller that wants the text in m_lastResult
// must call setLastResultFromInterp. TCL_ERROR is also returned when the process is gone, so
// callers test started() before they report a script error of their own.
int CTclRoot::evaluate(const Message& request) {
  // Cleared first, so that a request without a reply does not leave the details of an earlier
  // error behind.
  m_errorInfo.clear();
  m_errorCode.clear();
  Message reply;
  if (!ask(request, reply)) return TCL_ERROR;
  if (reply.fields.size() != 4) return TCL_ERROR;
  m_result = reply.fields[1];
  m_errorInfo = reply.fields[2];
  m_errorCode = reply.fields[3];
  return std::atoi(reply.fields[0].c_str());
}

int CTclRoot::evalText(const char* text) { return evaluate({scriptwire::kEval, {text ? text : ""}}); }

// Each word travels as a field of its own, so blanks, brackets or dollar signs in it need no
// quoting. A null word is sent as an empty one.
int CTclRoot::evalWords(std::initializer_list<const char*> words) {
  Message m{scriptwire::kWords, {}};
  for (const char* w : words) m.fields.emplace_back(w ? w : "");
  return evaluate(m);
}

// A definition file as Tcl reads a script file: decoded when scrambled,
// line ends as "\n", the text up to a ^Z. The program reads it; the process
// only evaluates the text.
int CTclRoot::evalFile(const std::string& path) {
  if (!started()) return TCL_ERROR;
  std::error_code ec;
  const uintmax_t size = fs::file_size(path, ec);
  std::string text;
  // The size is checked before anything is read, so an oversized file is never loaded.
  if (ec || size > kMaxDefinitionBytes || !scriptbind::read_definition_text(path, text)) {
    // ec has to be tested first: when file_size fails it returns the largest uintmax_t, which
    // would pass for a file that is too large.
    m_result = ec || size <= kMaxDefinitionBytes
                   ? "couldn't read file \"" + path + "\": no such file or directory"
                   : "couldn't read file \"" + path + "\": larger than " + std::to_string(kMaxDefinitionBytes) + " bytes";
    m_errorInfo = m_result;
    m_errorCode = "POSIX ENOENT {no such file or directory}";
    return TCL_ERROR;
  }
  if (size_t eof = text.find('\x1A'); eof != std::string::npos) text.resize(eof);
  return evaluate({scriptwire::kScript, {path, text}});
}

// Runs in m_parent a command the script process asks for. The call must have at least one field,
// the command name; the others are its arguments. The reply starts out as an error, so the early
// returns only have to fill in the text.
Message CTclRoot::callHostCommand(const Message& call) {
  Message r{scriptwire::kReply, {std::to_string(TCL_ERROR), "", "", ""}};
  const std::string& name = call.fields[0];
  // m_parent also holds Tcl's built-in commands. The set restricts the process to names registered
  // through addHostCommand.
  if (!m_parent || !m_hostCommands.count(name)) {
    r.fields[1] = "invalid command name \"" + name + "\"";
    return r;
  }
  if (m_callDepth >= kMaxCallDepth) {
    r.fields[1] = "host commands called too deeply one inside another";
    return r;
  }
  // Words are built with their length, so zero bytes inside them survive. Tcl_EvalObjv needs a
  // reference held on each object during the call, and these are given back right after it.
  std::vector<Tcl_Obj*> objv;
  for (const std::string& f : call.fields) {
    objv.push_back(Tcl_NewStringObj(f.data(), int(f.size())));
    Tcl_IncrRefCount(objv.back());
  }
  Tcl_Interp* ip = m_parent;
  // Keeps the interpreter's memory valid until Tcl_Release, even if the command deletes the
  // interpreter; the local ip stays usable if m_parent changes.
  Tcl_Preserve(ip);
  // Besides bounding the nesting, a depth above 0 makes stopTranslator refuse, so a command cannot
  // remove the interpreter it runs in that way.
  ++m_callDepth;
  const int rc = Tcl_EvalObjv(ip, int(objv.size()), objv.data(), TCL_EVAL_GLOBAL);
  --m_callDepth;
  for (Tcl_Obj* o : objv) Tcl_DecrRefCount(o);
  // Copied now, because the ResetResult below empties the interpreter's result.
  std::string result = Tcl_GetStringResult(ip), info, code;
  if (rc == TCL_ERROR) {
    Tcl_Obj* opts = Tcl_GetReturnOptions(ip, rc);
    // The dictionary arrives without a reference of its own. Holding one keeps it, and the values
    // found in it, alive until their texts are copied.
    Tcl_IncrRefCount(opts);
    Tcl_Obj* key = Tcl_NewStringObj("-errorinfo", -1);
    Tcl_IncrRefCount(key);
    Tcl_Obj* v = nullptr;
    if (Tcl_DictObjGet(nullptr, opts, key, &v) == TCL_OK && v) info = Tcl_GetString(v);
    // Tcl lets a string object be overwritten only while it is unshared; the single reference
    // taken above satisfies that.
    Tcl_SetStringObj(key, "-errorcode", -1);
    v = nullptr;
    if (Tcl_DictObjGet(nullptr, opts, key, &v) == TCL_OK && v) code = Tcl_GetString(v);
    Tcl_DecrRefCount(key);
    Tcl_DecrRefCount(opts);
  }
  TCLT(ResetResult)(ip);
  Tcl_Release(ip);
  // Each of the three texts is limited separately to 1 MiB and cut between characters.
  for (std::string* t : {&result, &info, &code}) cut_utf8(*t, kMaxCallResult);
  r.fields = {std::to_string(rc), result, info, code};
  return r;
}

// Hands out copies. Call it before anything else is evaluated, even doesHandlerHandleEvent,
// because evaluate clears both members.
void CTclRoot::errorDetails(int, std::string& info, std::string& code) {
  info = m_errorInfo;
  code = m_errorCode;
}

// Returns 0 or 1, not a Tcl code, and shows script errors to the user itself.
int CTclRoot::execCommand(const char* text) {
  if (!started() || !text) return 1;
  // The text may point into m_result, which the evaluation replaces, while the error message below
  // still needs it.
  std::string copy(text);
  int rc = evalText(copy.c_str());
  if (rc != TCL_OK) {
    if (!started()) return 1;  // the process failed, and the user was told
    std::string result = getInterpResult(), info, code;
    errorDetails(rc, info, code);
    setErrMsg("TCL error %s returned when executing command %s, errorInfo = %s", result.c_str(), copy.c_str(),
              info.c_str());
    showLastResult();
    return 1;
  }
  return 0;
}

// "2+3" is evaluated as "expr 2+3", and the result "5" is read as 5.0. On an error the value is 0
// and the last result holds Tcl's message, since it is taken over in both cases.
int CTclRoot::evalNumExprInXlator(const char* expression, double* value, int* code) {
  double v = 0;
  std::string t = std::string("expr ") + (expression ? expression : "");
  int rc = evalText(t.c_str());
  setLastResultFromInterp();
  if (rc == TCL_OK) {
    const char* r = getInterpResult();
    char* end = nullptr;
    v = std::strtod(r, &end);
  }
  if (value) *value = v;
  if (code) *code = rc;
  return rc;
}

// The buffer must have room for 1024 bytes, the fixed limit given to the conversion. It is emptied
// first, so it holds "" after an error; the last result is then left unchanged, unlike in
// evalNumExprInXlator.
int CTclRoot::evalStrExprInXlator(const char* text, char* buffer, int* code) {
  if (buffer) buffer[0] = 0;
  std::string t = std::string("eval ") + (text ? text : "");
  int rc = evalText(t.c_str());
  if (rc == TCL_OK) {
    setLastResultFromInterp();
    if (buffer) UnicodeToAnsi(m_lastResult.c_str(), buffer, 1024);
  }
  if (code) *code = rc;
  return rc;
}

char* CTclRoot::evalInterpProcArg(const char* argument) {
  std::string arg = argument ? argument : "";
  size_t first = arg.find_first_not_of(" \t");
  // An argument that already begins with a quote, after blanks or tabs, is passed as it is; any
  // other is wrapped, so that a b becomes one word. Double quotes, unlike braces, still let Tcl
  // substitute $ and [ ] inside it.
  bool quoted = first != std::string::npos && arg[first] == '"';
  char* name = insertPrefix("CTCL_evaluate_arg");
  std::string t = std::string(name) + " " + (quoted ? arg : "\"" + arg + "\"");
  memFree(name);
  if (evalText(t.c_str()) != TCL_OK) return nullptr;
  std::string r = narrow(m_lastResult);
  char* copy = static_cast<char*>(memAlloc(r.size() + 1));
  if (copy) std::memcpy(copy, r.c_str(), r.size() + 1);
  return copy;
}

// ---------------------------------------------------------------- events

bool CTclRoot::checkedEventName(const char* name) {
  if (!name) return false;
  for (const char* p = name; *p; ++p) {
    char c = *p;
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  }
  return true;
}

// Calls the script procedure named by the upper-case prefix and the event name, e.g. CTCL_boot.
// Returns 0 on success, with the handler's result as the last result, and 1 on failure, after a
// message has been shown.
int CTclRoot::doEvent(const char* name) {
  if (!started()) {
    setErrMsg("%s", scriptbind::host_message(118002, "").c_str());
    showLastResult();
    return 1;
  }
  if (!name) name = "";
  std::string ev = prefixedEvent(name);
  // The limit covers the whole procedure name, so the prefix uses up 5 of the characters.
  if (ev.size() > CTCL_MAX_EVENT_NAME) {
    setErrMsg("do_event called with name %s of length %ld, max is %d", ev.c_str(), long(ev.size()),
              CTCL_MAX_EVENT_NAME);
    showLastResult();
    return 1;
  }
  if (!checkedEventName(name)) {
    setErrMsg("%s", scriptbind::host_message(118001, name).c_str());
    showLastResult();
    return 1;
  }
  if (m_debugMode) {
    setInternalString("debug_before_var", ev.c_str());
    doInternalEvent("debug_before_event");
  }
  // Emptied before each event; otherwise a text left by an earlier handler would make this one
  // count as failed.
  setInternalString("event_error", "");
  int rc = evalWords({ev.c_str()});
  if (!started()) return 1;  // the process failed, and the user was told
  if (rc == TCL_OK) {
    std::string error;
    // A handler can return normally and still report failure by setting ctcl_event_error. Reading
    // the variable does not touch m_result, so the handler's own result is still there for the
    // success path below.
    if (readGlobal(prefixedVar("event_error").c_str(), error) == 0 && !error.empty()) {
      setErrMsg("%s", error.c_str());
      showLastResult();
      return 1;
    }
    setLastResultFromInterp();
    return 0;
  }
  std::string info, code;
  // Must come before the doesHandlerHandleEvent call below, whose evaluation clears both details.
  errorDetails(rc, info, code);
  // Whether the handler exists is asked only after a failure, to tell a missing procedure from an
  // error inside one. A successful event needs no such extra request.
  if (!doesHandlerHandleEvent(name)) {
    setErrMsg("MISSING EVENT HANDLER: Event Name: %.256s", ev.c_str());
  } else if (code == "USER_ABORT") {
    // A handler that ends with the error code USER_ABORT is reported as an abort, without setting
    // the error variables.
    setErrMsg("***USER_ABORT***: Event: %s, Abort: %s", name, info.c_str());
  } else {
    setInternalString("error_event", name);
    setInternalString("error_info", info.c_str());
    setInternalString("error_code", code.c_str());
    doInternalEvent("on_event_error");
    if (m_debugMode) {
      doInternalEvent("debug_on_event_error");
      setErrMsg("***TCL_ERROR***: Event: %s, Error: %s", name, info.c_str());
    } else {
      setErrMsg("%s", info.c_str());
    }
  }
  showLastResult();
  return 1;
}

int CTclRoot::doInternalEvent(const char* name) {
  std::string ev = prefixedEvent(name ? name : "");
  if (ev.size() > CTCL_MAX_EVENT_NAME) {
    setErrMsg("do_internal_event called with name %s of length %ld, max is %d", ev.c_str(), long(ev.size()),
              CTCL_MAX_EVENT_NAME);
    showLastResult();
    return 1;
  }
  return doesHandlerHandleEvent(name) ? 0 : 1;
}

int CTclRoot::doesHandlerHandleEvent(const char* name) {
  if (!started() || !checkedEventName(name)) return 0;
  std::string ev = prefixedEvent(name);
  if (ev.size() > CTCL_MAX_EVENT_NAME) return 0;
  // checkedEventName has ruled out pattern characters, so the result is either exactly this one
  // name or empty. For "boot" the pattern is CTCL_boot. The evaluation replaces m_result and
  // clears the error details.
  int rc = evalWords({"info", "procs", ev.c_str()});
  return rc == TCL_OK && ev == getInterpResult() ? 1 : 0;
}

const wchar16* CTclRoot::getEventName() { return m_eventName.c_str(); }

// ---------------------------------------------------------------- values

std::string CTclRoot::prefixedVar(const char* name) { return std::string(getVarPrefix()) + (name ? name : ""); }

// Events take the prefix in capitals and variables take it as it is, so "date" would be CTCL_date
// as an event and ctcl_date as a variable.
std::string CTclRoot::prefixedEvent(const char* name) {
  return upper(getVarPrefix()) + (name ? name : "");
}

// A null key reads a plain variable, while an empty key reads the array element whose name is
// empty. The request goes through ask, not evaluate, so m_result and the error details stay as
// they were. Returns 0 when found.
int CTclRoot::readVar(const char* name, const char* key, std::string& value) {
  value.clear();
  if (!name) return 1;
  Message m{scriptwire::kGetVar, {name}};
  if (key) m.fields.emplace_back(key);
  Message reply;
  if (!ask(m, reply) || reply.fields.empty() || reply.fields[0] != "1" || reply.fields.size() != 2) return 1;
  value = std::move(reply.fields[1]);
  return 0;
}

int CTclRoot::readGlobal(const char* name, std::string& value) { return readVar(name, nullptr, value); }

// Stores the value so that a plain pointer can be returned. The pointer is good at most until the
// same name and key are read again or the translator stops.
const char* CTclRoot::keepValue(const std::string& name, const char* key, const std::string& value) {
  std::string slot = name;
  // The zero byte separates name and key, so that "ab" with "c" and "a" with "bc" get different
  // slots.
  if (key) slot += std::string(1, '\0') + key;
  std::string& kept = m_values[slot];
  kept = value;
  return kept.c_str();
}

// The second field tells a missing key from an empty one. When the process itself fails, why stays
// empty, and callers notice it through started().
int CTclRoot::setVar(const std::string& name, const char* key, const char* value, std::string& why) {
  why.clear();
  Message reply;
  if (!ask({scriptwire::kSetVar, {name, key ? "1" : "0", key ? key : "", value ? value : ""}}, reply)) return 1;
  if (!reply.fields.empty() && reply.fields[0] == "1") return 0;
  why = reply.fields.size() > 1 ? reply.fields[1] : std::string("?");
  return 1;
}

// The prefixed setters below all end here. A null value is stored as an empty text, and a refused
// assignment is shown to the user.
int CTclRoot::addVarToInterp(const char* name, const char* key, const char* value) {
  if (!started() || !name) return 1;
  if (!value) value = "";
  std::string pv = prefixedVar(name);
  if (m_debugMode) {
    // Trace text for a debugging script, for example "ctcl_x[3] = 7".
    std::string t = pv + (key ? std::string("[") + key + "]" : std::string()) + " = " + value;
    // Must be setInternalString: setString would come back into this method and, in debug mode,
    // never end.
    setInternalString("debug_assign_var", t.c_str());
    doInternalEvent("debug_before_var");
  }
  std::string why;
  if (setVar(pv, key, value, why) != 0) {
    if (!started()) return 1;
    setErrMsg("TCL returned error %s when asked to create variable %s with rhs %s", why.c_str(), pv.c_str(), value);
    showLastResult();
    return 1;
  }
  return 0;
}

int CTclRoot::setInt(const char* name, int value) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%d", value);
  return addVarToInterp(name, nullptr, buf);
}

// Doubles are written with 17 significant digits, so that every value
// (1e-20 as well as 1e300) reads back exactly.
int CTclRoot::setDouble(const char* name, double value) {
  char buf[40];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  return addVarToInterp(name, nullptr, buf);
}

int CTclRoot::setString(const char* name, const char* value) { return addVarToInterp(name, nullptr, value); }

// Element i gets the key "i", counted from 0. Elements beyond n are not removed: writing 3 values
// over an array of 5 leaves keys 3 and 4 with their old contents. A failed element does not stop
// the rest, and the result is then 1.
int CTclRoot::setIntArray(const char* name, int n, const int* values) {
  if (n < 0 || (n > 0 && !values)) return 1;
  int rc = 0;
  for (int i = 0; i < n; ++i) {
    char key[16], buf[32];
    std::snprintf(key, sizeof key, "%d", i);
    std::snprintf(buf, sizeof buf, "%d", values[i]);
    rc |= addVarToInterp(name, key, buf);
  }
  return rc;
}

int CTclRoot::setDblArray(const char* name, int n, const double* values) {
  if (n < 0 || (n > 0 && !values)) return 1;
  int rc = 0;
  for (int i = 0; i < n; ++i) {
    char key[16], buf[40];
    std::snprintf(key, sizeof key, "%d", i);
    std::snprintf(buf, sizeof buf, "%.17g", values[i]);
    rc |= addVarToInterp(name, key, buf);
  }
  return rc;
}

// The values are stored row by row. With 3 columns, row 1 and column 2 is values[1 * 3 + 2], the
// sixth value, and its key is "1,2".
int CTclRoot::setDblArray2d(const char* name, int rows, int columns, const double* values) {
  if (rows < 0 || columns < 0 || (rows > 0 && columns > 0 && !values)) return 1;
  int rc = 0;
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) {
      char key[32], buf[40];
      std::snprintf(key, sizeof key, "%d,%d", i, j);
      // Multiplied as size_t, since the product of two int sizes could overflow an int.
      std::snprintf(buf, sizeof buf, "%.17g", values[size_t(i) * size_t(columns) + size_t(j)]);
      rc |= addVarToInterp(name, key, buf);
    }
  return rc;
}

int CTclRoot::setStrArray(const char* name, int n, const char* const* texts) {
  if (n < 0 || (n > 0 && !texts)) return 1;
  int rc = 0;
  for (int i = 0; i < n; ++i) {
    char key[16];
    std::snprintf(key, sizeof key, "%d", i);
    rc |= addVarToInterp(name, key, texts[i] ? texts[i] : "");
  }
  return rc;
}

int CTclRoot::setAssociativeArray(const char* name, const char* key, const char* value) {
  // Without this test a null key would make addVarToInterp set a plain variable instead of an
  // element.
  if (!key) return 1;
  return addVarToInterp(name, key, value);
}

// Null means that the element was not found; an existing empty element gives "". The pointer
// follows the rules of keepValue.
const char* CTclRoot::getAssociativeArray(const char* name, const char* key) {
  if (!started() || !name || !key) return nullptr;
  const std::string pv = prefixedVar(name);
  std::string v;
  if (readVar(pv.c_str(), key, v) != 0) return nullptr;
  return keepValue(pv, key, v);
}

// Unlike the setters it returns 1 when the variable was removed and 0 when it was not.
int CTclRoot::removeVar(const char* name) {
  if (!started() || !name) return 0;
  Message reply;
  if (!ask({scriptwire::kUnsetVar, {prefixedVar(name)}}, reply)) return 0;
  return !reply.fields.empty() && reply.fields[0] == "1" ? 1 : 0;
}

// The copy comes from memAlloc, so the caller gives it back with memFree. On an error *copy is
// null.
int CTclRoot::getString(const char* name, char** copy, int* error) {
  int err = 1;
  char* c = nullptr;
  std::string v;
  if (started() && name && readGlobal(prefixedVar(name).c_str(), v) == 0) {
    c = static_cast<char*>(memAlloc(v.size() + 1));
    if (c) {
      std::memcpy(c, v.c_str(), v.size() + 1);
      err = 0;
    }
  }
  if (copy) *copy = c;
  if (error) *error = err;
  return err;
}

int CTclRoot::getInteger(const char* name, int* error) {
  int err = 1;
  long v = 0;
  std::string text;
  if (started() && name && readGlobal(prefixedVar(name).c_str(), text) == 0) {
    const char* t = text.c_str();
    char* end = nullptr;
    // strtol sets errno on overflow but does not clear it on success, so an old value would look
    // like an error.
    errno = 0;
    v = std::strtol(t, &end, 10);
    // The whole text must be a decimal number that fits an int. "12" passes; "12x" fails because
    // text is left over, and 99999999999 fails the range. The test of *t catches the empty text,
    // where end also points at the terminator.
    if (*t && end && !*end && errno == 0 && v >= INT_MIN && v <= INT_MAX) err = 0;
  }
  if (error) *error = err;
  return err ? 0 : int(v);
}

double CTclRoot::getDouble(const char* name, int* error) {
  int err = 1;
  double v = 0;
  std::string text;
  if (started() && name && readGlobal(prefixedVar(name).c_str(), text) == 0) {
    const char* t = text.c_str();
    char* end = nullptr;
    v = std::strtod(t, &end);
    // Text after the number makes it an error: "1.5" is read, "1.5 m" is not and returns 0.
    if (*t && end && !*end) err = 0;
  }
  if (error) *error = err;
  return err ? 0 : v;
}

const char* CTclRoot::getArrayValue(const char* name, const char* index, int* error) {
  const char* v = nullptr;
  std::string text;
  if (started() && name && index) {
    const std::string pv = prefixedVar(name);
    if (readVar(pv.c_str(), index, text) == 0) v = keepValue(pv, index, text);
  }
  if (error) *error = v ? 0 : 1;
  return v;
}

// Sets a prefixed variable without the debug trace of addVarToInterp, which itself relies on this
// method.
int CTclRoot::setInternalString(const char* name, const char* value) {
  if (!started() || !name) return 1;
  if (!value) value = "";
  std::string pv = prefixedVar(name), why;
  if (setVar(pv, nullptr, value, why) != 0) {
    if (!started()) return 1;
    setErrMsg("TCL returned error %s when asked to create variable %s with rhs %s", why.c_str(), pv.c_str(), value);
    showLastResult();
    return 1;
  }
  return 0;
}

// The name is used exactly as given, which also reaches Tcl's own variables. Null means not found,
// and the pointer follows the rules of keepValue.
const char* CTclRoot::getUnprefixedVar(const char* name, int* error) {
  const char* v = nullptr;
  std::string text;
  if (started() && name && readGlobal(name, text) == 0) v = keepValue(name, nullptr, text);
  if (error) *error = v ? 0 : 1;
  return v;
}

int CTclRoot::setUnprefixedString(const char* name, const char* value) {
  if (!started() || !name) return 1;
  if (!value) value = "";
  std::string why;
  if (setVar(name, nullptr, value, why) != 0) {
    if (!started()) return 1;
    setErrMsg("TCL returned error %s when asked to create variable %s with rhs %s", why.c_str(), name, value);
    showLastResult();
    return 1;
  }
  return 0;
}

const char* CTclRoot::getVarPrefix() { return "ctcl_"; }

void CTclRoot::setDebugMode(int on) { m_debugMode = on ? 1 : 0; }

int CTclRoot::getDebugMode() { return m_debugMode; }

void CTclRoot::raiseWarning(const char* text) {
  setString("warning_info", text);
  doInternalEvent("catch_warning");
}

// ---------------------------------------------------------------- commands

void CTclRoot::addHostCommand(const char* name, Tcl_CmdProc* procedure) {
  if (!m_parent) return;
  // The command is created on the host's side with this object as its client data, so the
  // procedure can find its CTclRoot. The name enters the set before the process is told of it,
  // because callHostCommand refuses names that are not there.
  TCLT(CreateCommand)(m_parent, name, procedure, this, nullptr);
  m_hostCommands.insert(name);
  Message reply;
  ask({scriptwire::kAlias, {name}}, reply);
}

// The name must not be empty. Returns 1 also when the process is lost while the name is announced
// to it.
int CTclRoot::extendInterpreter(const char* name, Tcl_CmdProc* procedure) {
  if (!started() || !name || !*name || !procedure) return 1;
  addHostCommand(name, procedure);
  return started() ? 0 : 1;
}

int CTclRoot::addFuncsToXlator() {
  if (!started()) return 1;
  CtclCommands::addCommands(this);
  return started() ? 0 : 1;
}

Tcl_Interp* CTclRoot::getInterpreter() { return m_parent; }

// A null pattern lists every procedure. The array ends with a null pointer and must go back
// through freePtrArray; null is returned on an error.
char** CTclRoot::getProcNames(const char* pattern) {
  int rc = pattern ? evalWords({"info", "procs", pattern}) : evalWords({"info", "procs"});
  if (rc != TCL_OK) {
    if (!started()) return nullptr;
    std::string why = getInterpResult();
    setErrMsg("TCL error %s returned when asking proc names with pattern %s", why.c_str(), pattern ? pattern : "");
    showLastResult();
    return nullptr;
  }
  return breakStringIntoPieces(getInterpResult());
}

char** CTclRoot::getGlobalVars(const char* pattern) {
  int rc = pattern ? evalWords({"info", "globals", pattern}) : evalWords({"info", "globals"});
  if (rc != TCL_OK) {
    if (!started()) return nullptr;
    std::string why = getInterpResult();
    setErrMsg("TCL error %s returned when asking global variable names with pattern %s", why.c_str(),
              pattern ? pattern : "");
    showLastResult();
    return nullptr;
  }
  return breakStringIntoPieces(getInterpResult());
}

// Splits at runs of blanks, tabs and newlines: "a  b" gives "a", "b" and the closing null. An
// empty text gives an array that holds only the null.
char** CTclRoot::breakStringIntoPieces(const char* text) {
  std::vector<std::string> pieces;
  const char* p = text ? text : "";
  while (*p) {
    while (*p == ' ' || *p == '\t' || *p == '\n') ++p;
    const char* start = p;
    while (*p && *p != ' ' && *p != '\t' && *p != '\n') ++p;
    if (p > start) pieces.emplace_back(start, size_t(p - start));
  }
  char** array = static_cast<char**>(memAlloc((pieces.size() + 1) * sizeof(char*)));
  if (!array) return nullptr;
  for (size_t i = 0; i < pieces.size(); ++i) {
    array[i] = static_cast<char*>(memAlloc(pieces[i].size() + 1));
    if (array[i]) std::memcpy(array[i], pieces[i].c_str(), pieces[i].size() + 1);
  }
  array[pieces.size()] = nullptr;
  return array;
}

void CTclRoot::freePtrArray(char** array) {
  // An array that did not come from memAlloc, or was already freed, is ignored before a single
  // entry is read.
  if (!array || !m_memory.count(array)) return;
  for (char** p = array; *p; ++p) memFree(*p);
  memFree(array);
}

// ---------------------------------------------------------------- results

const char* CTclRoot::getInterpResult() { return m_parent ? m_result.c_str() : ""; }

// Changes only the host's copy of the result; nothing is sent to the process. Without an
// interpreter the text is dropped.
void CTclRoot::setInterpResult(const char* text) {
  if (!m_parent) return;
  m_result = text ? text : "";
}

void CTclRoot::resetResult() {
  m_result.clear();
  m_lastResult.clear();
}

void CTclRoot::setLastResult(const char* text) { m_lastResult = wide(text); }

void CTclRoot::setLastResultFromInterp() { setLastResult(getInterpResult()); }

const wchar16* CTclRoot::getLastResult() { return m_lastResult.c_str(); }

// Shows whatever m_lastResult holds, so setErrMsg has to come first.
void CTclRoot::showLastResult() { utl_message_box(1, m_lastResult.c_str()); }

void CTclRoot::setErrMsg(const char* format, ...) {
  // The message is built here before m_result is replaced, so arguments may point into the old
  // result. Texts longer than 1023 bytes are cut.
  char buf[1024];
  va_list ap;
  va_start(ap, format);
  std::vsnprintf(buf, sizeof buf, format ? format : "", ap);
  va_end(ap);
  trim_utf8_tail(buf);
  // Without an interpreter setInterpResult would drop the text, so it goes directly to the last
  // result. This is how a failed start gets its message shown.
  if (m_parent) {
    setInterpResult(buf);
    setLastResultFromInterp();
  } else {
    setLastResult(buf);
  }
}

// ---------------------------------------------------------------- names and memory

const wchar16* CTclRoot::createPrefixedString(const char* name, const char* prefix) {
  // Each full name is converted once and then served from m_prefixed. The pointer lasts until
  // memDeleteAll; callers must not free it, as later calls return the same block.
  std::string key = std::string(prefix ? prefix : "") + (name ? name : "");
  auto it = m_prefixed.find(key);
  if (it != m_prefixed.end()) return it->second;
  std::u16string w = wide(key.c_str());
  auto* copy = static_cast<wchar16*>(memAlloc((w.size() + 1) * sizeof(wchar16)));
  if (!copy) return kEmpty.c_str();
  std::memcpy(copy, w.c_str(), (w.size() + 1) * sizeof(wchar16));
  m_prefixed.emplace(key, copy);
  return copy;
}

const wchar16* CTclRoot::createPrefixedVariable(const char* name) { return createPrefixedString(name, getVarPrefix()); }

const wchar16* CTclRoot::createPrefixedEventName(const char* name) {
  return createPrefixedString(name, upper(getVarPrefix()).c_str());
}

// Replaces the markers CTCL_ and ctcl_ wherever they occur, even inside a longer word. With the
// prefix getVarPrefix returns here the text comes out unchanged; the pass matters as soon as that
// prefix differs. The copy belongs to the caller, who releases it with memFree.
char* CTclRoot::insertPrefix(const char* text) {
  const std::string prefix = getVarPrefix();
  const std::string event_prefix = upper(prefix);
  std::string out;
  const char* p = text ? text : "";
  while (*p) {
    if (std::strncmp(p, "CTCL_", 5) == 0) {
      out += event_prefix;
      p += 5;
    } else if (std::strncmp(p, "ctcl_", 5) == 0) {
      out += prefix;
      p += 5;
    } else {
      out += *p++;
    }
  }
  char* copy = static_cast<char*>(memAlloc(out.size() + 1));
  if (copy) std::memcpy(copy, out.c_str(), out.size() + 1);
  return copy;
}

// Accepts both kinds of slash and removes only the last extension: "a/b.tar.gz" gives "b.tar". A
// name whose only dot is its first character gives "". Free the copy with memFree.
char* CTclRoot::getBasename(const char* path) {
  std::string s = path ? path : "";
  size_t slash = s.find_last_of("\\/");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  size_t dot = s.rfind('.');
  if (dot != std::string::npos) s.resize(dot);
  char* copy = static_cast<char*>(memAlloc(s.size() + 1));
  if (copy) std::memcpy(copy, s.c_str(), s.size() + 1);
  return copy;
}

char* CTclRoot::getSuffix(const char* path) {
  std::string s = path ? path : "";
  // The folder is cut off first, so a dot in it does not count: "dir.x/file" has no suffix and
  // gives "", while "b.tar.gz" gives "gz".
  size_t slash = s.find_last_of("\\/");
  if (slash != std::string::npos) s = s.substr(slash + 1);
  size_t dot = s.rfind('.');
  s = dot == std::string::npos ? std::string() : s.substr(dot + 1);
  char* copy = static_cast<char*>(memAlloc(s.size() + 1));
  if (copy) std::memcpy(copy, s.c_str(), s.size() + 1);
  return copy;
}

// Each block is entered in m_memory, which lets memFree recognise it and memDeleteAll release what
// is left. A size of 0 is raised to 1, so that null means only that the allocation failed.
void* CTclRoot::memAlloc(size_t size) {
  void* p = utl_malloc(size ? size : 1);
  if (p) m_memory.insert(p);
  return p;
}

void CTclRoot::memFree(void* block) {
  // Erasing from the set first makes this do nothing for null, for a block from elsewhere and for
  // one that is no longer registered.
  if (block && m_memory.erase(block)) utl_free(block);
}

void CTclRoot::memDeleteAll() {
  for (void* p : m_memory) utl_free(p);
  m_memory.clear();
  // Its pointers refer to blocks just released and would otherwise be handed out again by
  // createPrefixedString.
  m_prefixed.clear();
}

void CTclRoot::unloadLibraries() {
  for (auto& [name, handle] : m_libraries) dld_unload_image_by_name(name.c_str());
  m_libraries.clear();
}
