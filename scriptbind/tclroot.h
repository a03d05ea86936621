// CTclRoot: the script host. Outside code creates one, starts it, loads a
// definition file of Tcl procedures that handle named events, fills Tcl
// variables with values, fires events by name and reads results back.
//
// A definition file may come from outside the shop, so it runs in a safe
// interpreter of its own process (the script process, scriptrunner.cpp):
// no files, no programs, no libraries, no environment, no interpreters of
// its own. The host's commands (the CTCL_ family and the few commands the
// built-in procedures need) live in the host's own interpreter in the
// program and are called from the scripts over the process's socket. Every
// evaluation runs under a command and a time limit, so that an endless loop
// ends in an error; the process runs under an address-space limit and ends
// with the program, and a request it does not answer within its time limit
// (and a grace, CTCL_PROCESS_GRACE_MS) stops it. Whatever a definition does,
// the program goes on: a process that stopped or failed is told once
// (message 120410 with its reason) and the host is stopped; initialize
// starts it again.
//
// Names: every host variable is "ctcl_" + the given name, global in the
// child; the handler of event E is the procedure "CTCL_E", called with no
// arguments. Event names are letters, digits and '_' only.
//
// Texts handed out by the host (copies, arrays, prefixed names) are owned by
// the host and live until freed or until the host is destroyed.
#pragma once
#include <tcl.h>

#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <vector>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "vexo_types.h"

// Environment variables a script may read with CTCL_get_env_var: names that
// begin with this prefix. Every other name answers "" as if it were unset.
#define CTCL_ENV_PREFIX "VEXO5_SCRIPT_"
// The list of libraries that CTCL_run_function may load: one plain library
// name per line ('#' starts a comment), in the Program folder's script
// library folder.
#define CTCL_LIBRARY_LIST "LIBRARIES.LST"
// Files of the built-in procedures, in the Listings folder.
#define CTCL_INFO_FILE "ctcl_information.out"
#define CTCL_ANSWERS_FILE "ctcl_debug_answers"
// Longest prefixed event name.
#define CTCL_MAX_EVENT_NAME 512
// Default limits of one evaluation in the script process.
#define CTCL_DEFAULT_COMMAND_LIMIT 100000000L
#define CTCL_DEFAULT_TIME_LIMIT_MS 10000L
// Bounds of the information file: longest line (longer ones are cut, with a
// note) and largest size (beyond it lines are refused with message 120420).
#define CTCL_INFO_MAX_LINE 4096
#define CTCL_INFO_MAX_BYTES (16L << 20)

namespace scriptbind {
class ScriptProcess;
}
namespace scriptwire {
struct Message;
}

class CTclRoot;
// An entry that CTCL_run_function calls: it sets *status to 0 on success.
typedef void (*CtclFunction)(CTclRoot* host, int* status);

class CTclRoot {
 public:
  CTclRoot();
  virtual ~CTclRoot();

  // Values. Names are given without the prefix. 0 set, 1 failed.
  virtual int setInt(const char* name, int value);
  virtual int setDouble(const char* name, double value);
  virtual int setString(const char* name, const char* value);
  virtual int setIntArray(const char* name, int n, const int* values);
  virtual int setDblArray(const char* name, int n, const double* values);
  // values in row order; name(i,j) for i < rows, j < columns.
  virtual int setDblArray2d(const char* name, int rows, int columns, const double* values);
  virtual int setStrArray(const char* name, int n, const char* const* texts);
  // 1 when the variable was unset, 0 when it did not exist.
  virtual int removeVar(const char* name);
  // Runs the handler of the event: 0 handled, 1 failed (the message shown).
  virtual int doEvent(const char* name);
  virtual const wchar16* getLastResult();
  virtual void showLastResult();
  // *copy receives a host-owned copy of the value; *error 0 found, 1 not.
  // Answers *error.
  virtual int getString(const char* name, char** copy, int* error);
  // The whole text must be a number (base 10 for integers); else *error 1.
  virtual int getInteger(const char* name, int* error);
  virtual double getDouble(const char* name, int* error);
  // The value of name(index) as Tcl holds it (not copied); null on error.
  virtual const char* getArrayValue(const char* name, const char* index, int* error);
  virtual const char* getVarPrefix();
  virtual void setDebugMode(int on);
  virtual int getDebugMode();
  virtual void raiseWarning(const char* text);
  // Adds a command to the scripts; it runs in the host's own interpreter
  // with the host as its client data, and its result is handed to the script.
  virtual int extendInterpreter(const char* name, Tcl_CmdProc* procedure);
  // The host's own interpreter, where its commands run (the scripts run in
  // the script process); null when the host is not started.
  virtual Tcl_Interp* getInterpreter();
  virtual const char* getInterpResult();
  virtual int execCommand(const char* text);
  // NULL-terminated arrays of host-owned names; free with freePtrArray.
  virtual char** getProcNames(const char* pattern);
  virtual char** getGlobalVars(const char* pattern);
  virtual void freePtrArray(char** array);
  // A host-owned copy of the argument as the script substitutes it; null on error.
  virtual char* evalInterpProcArg(const char* argument);
  virtual int setAssociativeArray(const char* name, const char* key, const char* value);
  virtual const char* getAssociativeArray(const char* name, const char* key);
  virtual void setInterpResult(const char* text);
  virtual void setLastResult(const char* text);
  virtual int loadGlobalVarsIntoXlator();
  virtual int loadDefaultHandlers();
  virtual void setLastResultFromInterp();
  // 1 when the procedure "CTCL_" + name exists.
  virtual int doesHandlerHandleEvent(const char* name);
  virtual int startTranslator();
  virtual int addFuncsToXlator();
  virtual int evalNumExprInXlator(const char* expression, double* value, int* code);
  // buffer holds 1024 characters.
  virtual int evalStrExprInXlator(const char* text, char* buffer, int* code);
  virtual int stopTranslator();
  // 0 when a handler of the internal event exists, 1 when not.
  virtual int doInternalEvent(const char* name);
  virtual int setInternalString(const char* name, const char* value);
  virtual const char* getUnprefixedVar(const char* name, int* error);
  virtual int setUnprefixedString(const char* name, const char* value);
  virtual void resetResult();

  // startTranslator, then addFuncsToXlator. 0 started.
  int initialize();
  // Evaluates the definition file (plain or scrambled); 0 or the Tcl code.
  int loadEventHandlers(const char* path);
  const wchar16* getEventName();
  void setErrMsg(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int addVarToInterp(const char* name, const char* key, const char* value);
  char** breakStringIntoPieces(const char* text);
  const wchar16* createPrefixedString(const char* name, const char* prefix);
  const wchar16* createPrefixedVariable(const char* name);
  const wchar16* createPrefixedEventName(const char* name);
  char* insertPrefix(const char* text);
  char* getBasename(const char* path);
  char* getSuffix(const char* path);
  // The local time as asctime prints it (without its line end) and the log name.
  void getDateAndLogname(char* date, int dateSize, char* logname, int lognameSize);
  int addDateAndLognameToXlator();
  void* memAlloc(size_t size);
  void memFree(void* block);
  void memDeleteAll();

  // Limits of one evaluation (commands, milliseconds; 0 keeps a limit off,
  // and without a time limit a request may take as long as it takes).
  void setEvalLimits(long commands, long milliseconds);
  // The id of the script process, 0 when none runs.
  long scriptProcessId() const;
  // The folder of the loaded definition file ("" before one is loaded).
  const std::string& definitionFolder() const { return m_definitionFolder; }

 protected:
  Tcl_Interp* m_parent = nullptr; // the host's own interpreter: its commands run there
  int m_debugMode = 0;
  std::u16string m_eventName;
  std::u16string m_lastResult;

 private:
  friend struct CtclAccess;
  // The prefixed variable or event name in Tcl's form.
  std::string prefixedVar(const char* name);
  std::string prefixedEvent(const char* name);
  bool started() const;
  // Evaluations in the script process; the Tcl code, TCL_ERROR when the
  // process failed (told once, see processLost).
  int evalText(const char* text);
  int evalWords(std::initializer_list<const char*> words);
  int evalFile(const std::string& path);
  int evaluate(const scriptwire::Message& request);
  // Any other request; false when the process failed.
  bool ask(const scriptwire::Message& request, scriptwire::Message& reply);
  // A host command that a script called, run in the host's interpreter.
  scriptwire::Message callHostCommand(const scriptwire::Message& call);
  // The process failed: the user is told why, once.
  void processLost();
  void sendLimits();
  int readGlobal(const char* name, std::string& value);
  int readVar(const char* name, const char* key, std::string& value);
  // 0 set; 1 failed, with Tcl's reason in why (empty when the process failed).
  int setVar(const std::string& name, const char* key, const char* value, std::string& why);
  // Keeps a value the host hands out (valid until the same name is read again).
  const char* keepValue(const std::string& name, const char* key, const std::string& value);
  // -errorinfo and -errorcode of the last evaluation.
  void errorDetails(int rc, std::string& info, std::string& code);
  bool checkedEventName(const char* name);
  void addHostCommand(const char* name, Tcl_CmdProc* procedure);
  void unloadLibraries();

  std::unique_ptr<scriptbind::ScriptProcess> m_process;
  std::unordered_set<void*> m_memory;
  std::unordered_map<std::string, wchar16*> m_prefixed;
  std::map<std::string, std::string> m_values;   // values handed out, by name and key
  std::string m_definitionFile;
  std::string m_definitionFolder;
  std::set<std::string> m_readFiles;             // files the scripts were read from
  std::map<std::string, void*> m_libraries;      // libraries CTCL_run_function loaded
  std::set<std::string> m_hostCommands;          // the commands scripts may call
  std::string m_result;                          // the last result of the scripts' interpreter
  std::string m_errorInfo, m_errorCode;          // of the last evaluation
  long m_commandLimit = CTCL_DEFAULT_COMMAND_LIMIT;
  long m_timeLimitMs = CTCL_DEFAULT_TIME_LIMIT_MS;
  int m_callDepth = 0;                           // host commands running, one inside another
  bool m_lostTold = false;
};
