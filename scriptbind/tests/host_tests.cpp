// The script host with the real Tcl: events, values, commands, the built-in
// procedures, and what a hostile definition file can and cannot do.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "basekit.h"
#include "basekit_internal.h"
#include "scriptbind.h"
#include "tclroot.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

// A started host with a fresh folder for its definition files.
class Host : public ::testing::Test {
 protected:
  // The counter gives each test of this program run its own folder, defs1, defs2 and so on, so no
  // test sources a file that another one wrote. The list of shown messages is shared by all the
  // tests and is emptied after the start, so that later counts begin at zero. If the start fails,
  // the ASSERT keeps the test body from running.
  void SetUp() override {
    static int n = 0;
    dir_ = vxtest::workspace() + "/defs" + std::to_string(++n);
    fs::create_directories(dir_);
    ASSERT_EQ(host_.initialize(), 0);
    vxtest::host().shown.clear();
  }

  // Returns the full path, which the host is then given. With scramble set, the text goes through
  // encode_text first, so the same definition can be tried in both forms.
  std::string file(const std::string& name, const std::string& text, bool scramble = false) {
    std::string path = dir_ + "/" + name;
    vxtest::write_bytes(path, scramble ? scriptbind::encode_text(text) : text);
    return path;
  }

  // Each load of a test goes through the same name, defs.tcl, in the test's folder. The host gets
  // no hint whether the text is scrambled and has to find out itself. 0 means that the file was
  // evaluated without error.
  int load(const std::string& text, bool scramble = false) {
    return host_.loadEventHandlers(file("defs.tcl", text, scramble).c_str());
  }

  std::string last() { return vxtest::u8(host_.getLastResult()); }

  // Takes the full name, prefix included: the value set as "w" is read here as "ctcl_w". An unset
  // variable gives "<unset>", so that it can be told from one that holds an empty text.
  std::string var(const char* name) {
    int error = 1;
    const char* v = host_.getUnprefixedVar(name, &error);
    return error ? "<unset>" : v;
  }

  std::string dir_;
  CTclRoot host_;
};

std::string listings(const char* name) { return bk::path8(get_global_path(VXF_LISTINGS)) + "/" + name; }

}  // namespace

// The setters are given "w" and "h" while the script reads ctcl_w and ctcl_h, so the prefix is
// added on the way. 2.5 * 4 is 10, and Tcl writes it as "10.0" because one factor is a double. The
// line ends are CR LF on purpose.
TEST_F(Host, RunsAnEventOfAPlainOrScrambledDefinitionFile) {
  const std::string defs =
      "proc CTCL_area {} {\r\n"
      "    global ctcl_w ctcl_h\r\n"
      "    return [expr {$ctcl_w * $ctcl_h}]\r\n"
      "}\r\n";
  for (bool scramble : {false, true}) {
    ASSERT_EQ(load(defs, scramble), 0) << last();
    host_.setDouble("w", 2.5);
    host_.setInt("h", 4);
    ASSERT_EQ(host_.doEvent("area"), 0) << last();
    EXPECT_EQ(last(), "10.0");
  }
  EXPECT_TRUE(vxtest::host().shown.empty());
}

// An event fails in several ways: no handler, an abort, an error variable left filled, a Tcl
// error, or a name that is not allowed. CTCL_flag_it returns normally with x, yet counts as failed
// because it filled ctcl_event_error. The error text of CTCL_broken holds format directives, which
// have to come out as they went in.
TEST_F(Host, DispatchesEventsAndReportsEachFailure) {
  ASSERT_EQ(load("proc CTCL_ok {} {return done}\n"
                 "proc CTCL_abort_it {} {CTCL_abort {no plate}}\n"
                 "proc CTCL_flag_it {} {global ctcl_event_error; set ctcl_event_error {bad width}; return x}\n"
                 "proc CTCL_broken {} {error {%s%n%s}}\n"),
            0);
  // "<keep>" in event_error says that the call must leave ctcl_event_error as it was. The order of
  // the rows matters: flag_it leaves "bad width", and the next row, broken, shows that a new event
  // starts with the variable empty again.
  struct Case {
    const char* event;
    int rc;
    const char* message;  // what the last result holds (a fragment)
    const char* event_error;
  } cases[] = {
      {"ok", 0, "done", ""},
      {"missing", 1, "MISSING EVENT HANDLER: Event Name: CTCL_missing", ""},
      {"abort_it", 1, "***USER_ABORT***: Event: abort_it, Abort: ", "no plate"},
      {"flag_it", 1, "bad width", "bad width"},
      {"broken", 1, "%s%n%s", ""},
      {"x; set hacked 1", 1, "may hold only letters, digits and '_'", "<keep>"},
      {"[set hacked 1]", 1, "may hold only letters, digits and '_'", "<keep>"},
  };
  for (const Case& c : cases) {
    vxtest::host().shown.clear();
    // Read before the event, since the rows marked "<keep>" compare against it afterwards.
    std::string before = var("ctcl_event_error");
    EXPECT_EQ(host_.doEvent(c.event), c.rc) << c.event;
    EXPECT_NE(last().find(c.message), std::string::npos) << c.event << ": " << last();
    EXPECT_EQ(var("ctcl_event_error"), std::string(c.event_error) == "<keep>" ? before : c.event_error) << c.event;
    // A failed event shows exactly one message and a successful one shows none.
    EXPECT_EQ(vxtest::host().shown.size(), c.rc ? 1u : 0u) << c.event;
  }
  // The last two names carry a Tcl command. Had either been evaluated as script instead of being
  // checked as a name, this variable would exist.
  EXPECT_EQ(var("hacked"), "<unset>");
}

// The bound counts the prefix "CTCL_" with its 5 characters: 507 + 5 = 512 is still accepted, 508
// + 5 = 513 is refused, and the message gives the prefixed length.
TEST_F(Host, EventNamesUpTo512PrefixedCharacters) {
  std::string name507(507, 'e'), name508(508, 'e');
  ASSERT_EQ(load("proc CTCL_" + name507 + " {} {return long}\n"), 0);
  EXPECT_EQ(host_.doEvent(name507.c_str()), 0) << last();
  EXPECT_EQ(host_.doEvent(name508.c_str()), 1);
  EXPECT_NE(last().find("do_event called with name CTCL_eee"), std::string::npos);
  EXPECT_NE(last().find("of length 513, max is 512"), std::string::npos);
  EXPECT_EQ(host_.doesHandlerHandleEvent(name507.c_str()), 1);
  EXPECT_EQ(host_.doesHandlerHandleEvent("no such"), 0);
  // Handlers are defined at this point, so a 0 for "*" shows that the name is compared as it
  // stands and not as a pattern.
  EXPECT_EQ(host_.doesHandlerHandleEvent("*"), 0);
  EXPECT_EQ(host_.doInternalEvent(name507.c_str()), 0);
  EXPECT_EQ(host_.doInternalEvent("missing"), 1);
}

// Values go into Tcl as text and come back from text, so these checks look for anything lost or
// rounded on the way, and for an error flag of 1 whenever the text is not of the type asked for.
TEST_F(Host, ValuesReadBackUnchanged) {
  const double m[6] = {1, 2, 3, 4, 5, 6.5};
  // The values are taken row by row: with 3 columns, element "1,2" is number 1 * 3 + 2 = 5, which
  // is 6.5. Row 2 does not exist in 2 rows, so reading "2,0" gives null and sets the error.
  ASSERT_EQ(host_.setDblArray2d("m", 2, 3, m), 0);
  int error = 1;
  EXPECT_STREQ(host_.getArrayValue("m", "0,0", &error), "1");
  EXPECT_STREQ(host_.getArrayValue("m", "1,2", &error), "6.5");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(host_.getArrayValue("m", "2,0", &error), nullptr);
  EXPECT_EQ(error, 1);

  // The comparison is for equality, not nearness: the text must hold enough digits to give back
  // the same double, for very small, very large and inexact values alike. The array setter is held
  // to the same rule.
  for (double v : {1e-20, 1e300, -0.1, 123456.789}) {
    ASSERT_EQ(host_.setDouble("d", v), 0);
    EXPECT_EQ(host_.getDouble("d", &error), v);
    EXPECT_EQ(error, 0);
    const double arr[1] = {v};
    host_.setDblArray("da", 1, arr);
    EXPECT_EQ(std::strtod(host_.getArrayValue("da", "0", &error), nullptr), v);
  }
  host_.setInt("i", -42);
  EXPECT_EQ(host_.getInteger("i", &error), -42);
  EXPECT_EQ(error, 0);
  const int ints[3] = {7, 8, 9};
  host_.setIntArray("ia", 3, ints);
  EXPECT_STREQ(host_.getArrayValue("ia", "2", &error), "9");
  const char* texts[2] = {"one", "two words"};
  host_.setStrArray("sa", 2, texts);
  EXPECT_STREQ(host_.getArrayValue("sa", "1", &error), "two words");
  // The whole text must be an integer: trailing letters, an empty text and the exponent form "1e3"
  // are each refused, although the last is a number.
  for (const char* bad : {"12x", "", "1e3"}) {
    host_.setString("b", bad);
    host_.getInteger("b", &error);
    EXPECT_EQ(error, 1) << bad;
  }
  // The same holds for doubles: the leading 2.5 does not count when something follows it.
  host_.setString("b", "2.5x");
  host_.getDouble("b", &error);
  EXPECT_EQ(error, 1);
  host_.getInteger("never_set", &error);
  EXPECT_EQ(error, 1);

  ASSERT_EQ(host_.setAssociativeArray("attr", "material", "S235"), 0);
  EXPECT_STREQ(host_.getAssociativeArray("attr", "material"), "S235");
  EXPECT_EQ(host_.getAssociativeArray("attr", "grade"), nullptr);

  char* copy = nullptr;
  // getString takes an element in Tcl's form, name(key), and hands out a copy that the caller
  // gives back with memFree. When it fails it returns 1 and sets the pointer to null, as the last
  // lines check with a pointer that was already freed.
  EXPECT_EQ(host_.getString("attr(material)", &copy, &error), 0);
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy, "S235");
  host_.memFree(copy);
  // The result tells whether there was something to remove: 1 for the first call, 0 once the
  // variable is gone.
  EXPECT_EQ(host_.removeVar("i"), 1);
  EXPECT_EQ(host_.removeVar("i"), 0);
  EXPECT_EQ(host_.getString("i", &copy, &error), 1);
  EXPECT_EQ(copy, nullptr);
}

TEST_F(Host, NamesAndGlobals) {
  ASSERT_EQ(load("proc CTCL_a1 {} {}\nproc CTCL_a2 {} {}\nproc CTCL_a3 {} {}\n"), 0);
  // The names come as an array of pointers that ends with a null pointer, and the caller releases
  // the array with freePtrArray.
  char** names = host_.getProcNames("CTCL_a*");
  ASSERT_NE(names, nullptr);
  std::vector<std::string> got;
  for (char** p = names; *p; ++p) got.push_back(*p);
  // Tcl lists procedures in no fixed order, so the names are sorted before they are compared.
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"CTCL_a1", "CTCL_a2", "CTCL_a3"}));
  host_.freePtrArray(names);
  char** globals = host_.getGlobalVars("ctcl_vexo*");
  ASSERT_NE(globals, nullptr);
  EXPECT_STREQ(globals[0], "ctcl_vexo_version");
  // The pattern fits one variable only, so the closing null pointer stands directly after it.
  EXPECT_EQ(globals[1], nullptr);
  host_.freePtrArray(globals);

  EXPECT_EQ(var("ctcl_logname"), "VEXO");
  EXPECT_EQ(var("ctcl_vexo_version"), "VEXO VER 5.0");
  // The date changes with every run, so only the length of its text is checked.
  EXPECT_EQ(var("ctcl_date").size(), 24u);
  EXPECT_EQ(var("tcl_interactive"), "0");
  EXPECT_EQ(vxtest::u8(host_.createPrefixedVariable("w")), "ctcl_w");
  EXPECT_EQ(host_.createPrefixedEventName("go"), host_.createPrefixedEventName("go"));
  EXPECT_EQ(vxtest::u8(host_.createPrefixedEventName("go")), "CTCL_go");
  // The folder "/a.b" has a dot of its own. Only a dot in the last part of the path may start a
  // suffix, so "/a.b/defs/plate" has an empty one.
  char* base = host_.getBasename("/a.b/defs/plate.def");
  char* suffix = host_.getSuffix("/a.b/defs/plate");
  EXPECT_STREQ(base, "plate");
  EXPECT_STREQ(suffix, "");
  // Names that carry a prefix already must not get a second one.
  char* text = host_.insertPrefix("CTCL__util ctcl_x");
  EXPECT_STREQ(text, "CTCL__util ctcl_x");
}

// The numeric form takes an expression, while the text form runs a whole command, which is why a
// calculation there has to be written as "expr {0.1}".
TEST_F(Host, EvaluatesExpressionsAndArguments) {
  double v = 0;
  int code = -1;
  EXPECT_EQ(host_.evalNumExprInXlator("2 * 21", &v, &code), TCL_OK);
  EXPECT_EQ(v, 42);
  char buf[1024];
  EXPECT_EQ(host_.evalStrExprInXlator("string toupper abc", buf, &code), TCL_OK);
  EXPECT_STREQ(buf, "ABC");
  // Doubles show their 17 digits in scripts too (tcl_precision 17).
  EXPECT_EQ(host_.evalStrExprInXlator("expr {0.1}", buf, &code), TCL_OK);
  EXPECT_STREQ(buf, "0.10000000000000001");
  // The argument is substituted as Tcl would do it inside quotes, so the variable is replaced by
  // its value.
  char* arg = host_.evalInterpProcArg("logged by $ctcl_logname");
  ASSERT_NE(arg, nullptr);
  EXPECT_STREQ(arg, "logged by VEXO");
  EXPECT_EQ(host_.execCommand("set ctcl_n 5"), 0);
  EXPECT_EQ(host_.execCommand("no_such_command"), 1);
  EXPECT_NE(last().find("returned when executing command no_such_command"), std::string::npos);
  // An error text with format directives is shown as it stands.
  host_.setErrMsg("%s", "%s %n %d");
  // The text was passed as the argument of a "%s" format. If the finished message were used as a
  // format once more, its directives would be read as such and the text would change.
  EXPECT_EQ(last(), "%s %n %d");
  EXPECT_STREQ(host_.getInterpResult(), "%s %n %d");
  host_.resetResult();
  EXPECT_EQ(last(), "");
}

// Each call has too few or too many words, and the error has to name the command that refused it.
TEST_F(Host, EveryCommandRefusesAWrongArgumentCount) {
  struct Case {
    const char* call;
    const char* message;
  } cases[] = {
      {"CTCL_get_event_type x", "CTCL_get_event_type called with wrong # of arguments."},
      {"CTCL_abort", "CTCL_abort called with wrong # of arguments."},
      {"CTCL_send_message", "CTCL_send_message called with wrong # of arguments."},
      {"CTCL_run_function lib", "CTCL_run_function called with wrong # of arguments."},
      {"CTCL_setDebugMode", "CTCL_setDebugMode called with wrong # of arguments."},
      {"CTCL_get_env_var a b", "CTCL_get_env_var called with wrong # of arguments."},
      {"CTCL_evaluate_arg", "CTCL_evaluate_arg called with wrong # of arguments."},
      {"CTCL_load_tk now", "CTCL_load_tk called with wrong # of arguments."},
      {"CTCL_source", "CTCL_source called with wrong # of arguments."},
      {"CTCL_unload_library", "CTCL_unload_library called with wrong # of arguments."},
  };
  // The catch turns the command's error into a normal result and puts its text into ctcl_msg.
  // execCommand therefore returns 0 here, although the command inside failed.
  for (const Case& c : cases) {
    std::string t = std::string("catch {") + c.call + "} ctcl_msg";
    ASSERT_EQ(host_.execCommand(t.c_str()), 0) << c.call;
    EXPECT_EQ(var("ctcl_msg"), c.message);
  }
  // With the right number of arguments the command gets past the count and fails for another
  // reason, the library that is not there.
  ASSERT_EQ(host_.execCommand("catch CTCL_load_tk ctcl_msg"), 0);
  EXPECT_EQ(var("ctcl_msg"), "CTCL_load_tk cannot load library tcl_ui.dll: the library is not available.");
}

TEST_F(Host, DebugModeAndEnvironment) {
  // Upper and lower case count alike. The last row must stay last: "maybe" is refused and leaves
  // the mode at the 1 that "On" set before it, and its message is the one checked after the loop.
  struct Case {
    const char* word;
    int ok;
    int mode;
  } cases[] = {{"on", 1, 1}, {"OFF", 1, 0}, {"On", 1, 1}, {"maybe", 0, 1}};
  for (const Case& c : cases) {
    std::string t = std::string("CTCL_setDebugMode ") + c.word;
    EXPECT_EQ(host_.execCommand(t.c_str()), c.ok ? 0 : 1) << c.word;
    EXPECT_EQ(host_.getDebugMode(), c.mode) << c.word;
  }
  EXPECT_NE(last().find("CTCL_setDebugMode takes either off or on as argument"), std::string::npos);
  // Debug mode changes the texts of failures and adds variables, so it is switched off before the
  // second half.
  host_.setDebugMode(0);

  // Scripts may read only variables whose names begin with VEXO5_SCRIPT_. VEXO5_SECRET is set here
  // and still reads as empty, exactly like VEXO5_SCRIPT_NONE, which is not set at all, so a script
  // cannot tell the two apart.
  setenv("VEXO5_SCRIPT_MACHINE", "plasma 2", 1);
  setenv("VEXO5_SECRET", "hidden", 1);
  unsetenv("VEXO5_SCRIPT_NONE");
  struct Env {
    const char* name;
    const char* value;
  } env[] = {{"VEXO5_SCRIPT_MACHINE", "plasma 2"}, {"VEXO5_SECRET", ""}, {"HOME", ""}, {"VEXO5_SCRIPT_NONE", ""},
             {"VEXO5_SCRIPT_", ""}};
  // A name that is not allowed is no error: the command succeeds with an empty value, hence the
  // ASSERT for 0 in each row.
  for (const Env& e : env) {
    std::string t = std::string("set ctcl_e [CTCL_get_env_var ") + e.name + "]";
    ASSERT_EQ(host_.execCommand(t.c_str()), 0);
    EXPECT_EQ(var("ctcl_e"), e.value) << e.name;
  }
}

TEST_F(Host, AHostileDefinitionFileIsRefusedAndTheHostGoesOn) {
  // This file and sub/inner.tcl would set ctcl_escaped if they were ever run. One lies above the
  // definition folder, the other in a folder below it, and neither place may be sourced from.
  std::string outside = vxtest::workspace() + "/outside.tcl";
  vxtest::write_bytes(outside, "set ::ctcl_escaped 1\n");
  fs::create_directories(dir_ + "/sub");
  vxtest::write_bytes(dir_ + "/sub/inner.tcl", "set ::ctcl_escaped 1\n");
  vxtest::write_bytes(vxtest::workspace() + "/victim.txt", "keep me");
  // The second value is the time limit in milliseconds. It is kept at 0.3 seconds so that the
  // events which never end, or wait for 100 seconds, do not hold up the test.
  host_.setEvalLimits(100000, 300);
  ASSERT_EQ(load("proc CTCL_open {} {open /etc/passwd}\n"
                 "proc CTCL_exec {} {exec /bin/true}\n"
                 "proc CTCL_delete {} {file delete " + vxtest::workspace() + "/victim.txt}\n"
                 "proc CTCL_load {} {load libc.so.6}\n"
                 "proc CTCL_env {} {global env; return $env(HOME)}\n"
                 "proc CTCL_up {} {CTCL_source ../outside.tcl}\n"
                 "proc CTCL_abs {} {CTCL_source " + outside + "}\n"
                 "proc CTCL_sub {} {CTCL_source sub/inner.tcl}\n"
                 "proc CTCL_lib_path {} {CTCL_run_function /lib/x86_64-linux-gnu/libc.so.6 abort}\n"
                 "proc CTCL_lib_unlisted {} {CTCL_run_function c abort}\n"
                 "proc CTCL_unload {} {CTCL_unload_library scriptbind}\n"
                 "proc CTCL_loop {} {while 1 {}}\n"
                 "proc CTCL_count {} {while 1 {incr i}}\n"
                 "proc CTCL_sleep {} {after 100000}\n"
                 "proc CTCL_fine {} {return fine}\n"),
            0);
  // After each refused event a harmless one is run in the same host. This shows that the failure,
  // or the limit that was reached, does not carry over into the next event.
  for (const char* e : {"open", "exec", "delete", "load", "env", "up", "abs", "sub", "lib_path", "lib_unlisted",
                        "unload", "loop", "count", "sleep"}) {
    EXPECT_EQ(host_.doEvent(e), 1) << e;
    EXPECT_EQ(host_.doEvent("fine"), 0) << "after " << e << ": " << last();
  }
  // The return codes alone would not show an event that did its work and failed afterwards, so the
  // file and the variable are looked at as well.
  EXPECT_EQ(vxtest::read_bytes(vxtest::workspace() + "/victim.txt"), "keep me");
  EXPECT_EQ(var("ctcl_escaped"), "<unset>");
  // A file that never ends loading is stopped too.
  EXPECT_NE(load("while 1 {}\n"), 0);
  // The failed load leaves the procedures of the earlier file in place, so CTCL_fine can still be
  // called.
  EXPECT_EQ(host_.doEvent("fine"), 0);
}

// CTCL_source takes several names in one call and looks for them beside the definition file. Plain
// and scrambled files can be mixed, as the command is not told which is which.
TEST_F(Host, SourcesFilesOfItsOwnFolder) {
  file("shared.tcl", "proc CTCL_shared {} {return shared}\n");
  file("scrambled.tcl", "proc CTCL_hidden {} {return hidden}\r\n", true);
  ASSERT_EQ(load("CTCL_source shared.tcl scrambled.tcl\n"), 0) << last();
  EXPECT_EQ(host_.doEvent("shared"), 0);
  EXPECT_EQ(last(), "shared");
  EXPECT_EQ(host_.doEvent("hidden"), 0);
  EXPECT_EQ(last(), "hidden");
  file("broken.tcl", "error broken\n");
  EXPECT_EQ(host_.execCommand("CTCL_source broken.tcl"), 1);
  EXPECT_NE(last().find("CTCL_source received error 1 sourcing file broken.tcl"), std::string::npos);
}

TEST_F(Host, RunsOnlyListedLibrariesAndUnloadsOnlyWhatItLoaded) {
  const fs::path lib_dir = bk::path8(bk::script_library_folder());
  const fs::path list = lib_dir / CTCL_LIBRARY_LIST;
  fs::create_directories(lib_dir);
  // The list has a comment line, blanks around the name and CR LF line ends, and the name must be
  // found in spite of them.
  vxtest::write_bytes(list.string(), "# libraries for scripts\r\n scriptprobe \r\n");
  // The rows build on each other. The run rows load scriptprobe, so the first unload succeeds, and
  // the second is refused because the library is no longer loaded. basekit was not loaded by a
  // script and is refused from the start. The braces around "probe_ok;x" keep Tcl from ending the
  // command at the semicolon, so that the whole text reaches the check of the entry name.
  struct Case {
    const char* call;
    int rc;
    const char* message;
  } cases[] = {
      {"CTCL_run_function scriptprobe probe_ok", 0, ""},
      {"CTCL_run_function scriptprobe probe_fail", 1,
       "CTCL_run_function received an error trying to execute entry point probe_fail in library scriptprobe"},
      {"CTCL_run_function scriptprobe missing_entry", 1,
       "CTCL_run_function received an error trying to execute entry point missing_entry in library scriptprobe"},
      {"CTCL_run_function scriptprobe {probe_ok;x}", 1, "entry point made of letters"},
      {"CTCL_run_function scriptbind tclInitDynamicDll", 1, "scriptbind is not listed"},
      {"CTCL_unload_library basekit", 1, "basekit is refused"},
      {"CTCL_unload_library scriptprobe", 0, ""},
      {"CTCL_unload_library scriptprobe", 1, "scriptprobe is refused"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host_.execCommand(c.call), c.rc) << c.call;
    // Successful rows have no message to compare, so their text is left empty and not looked at.
    if (c.rc) {
      EXPECT_NE(last().find(c.message), std::string::npos) << c.call << ": " << last();
    }
  }
  // probe_ok sets this variable through the host pointer it is given, so the value proves that the
  // entry really ran against this host.
  EXPECT_EQ(var("ctcl_probe"), "called");
  // Without a list no library is allowed, so the entry that ran before is now refused. The removal
  // also leaves no list behind for other tests.
  fs::remove(list);
  EXPECT_EQ(host_.execCommand("CTCL_run_function scriptprobe probe_ok"), 1);
}

TEST_F(Host, BuiltinProceduresWriteIntoTheListingsFolder) {
  const std::string info = listings(CTCL_INFO_FILE);
  // The procedures add to the end of the file, so output left by an earlier test has to go first.
  fs::remove(info);
  std::string path = file("part.def", "set a 1\nset b 2\nset c {\nset d 4\n");
  ASSERT_NE(host_.loadEventHandlers(path.c_str()), 0);
  host_.setString("part_name", "FLANGE");
  host_.setString("parse_file_name", "part.def");
  host_.setString("parse_line_number", "3");
  host_.setString("parse_error", "missing close-brace");
  ASSERT_EQ(host_.execCommand("ctcl_on_parse_error"), 0) << last();
  host_.raiseWarning("thin web");
  ASSERT_EQ(host_.execCommand("ctcl_catch_warning"), 0);
  // The answers stand one to a line and are read by ctcl_init_debug in place of typed input. The
  // last two, 2 and 5, come back in the output as the first and last event.
  vxtest::write_bytes(listings(CTCL_ANSWERS_FILE), "1\r\n1\r\n0\r\n1\r\n2\r\n5\r\n");
  ASSERT_EQ(host_.execCommand("ctcl_init_debug"), 0);
  std::string out = vxtest::read_bytes(info);
  // Each fragment is searched for in the whole file, so this checks that the texts are there but
  // not their order.
  for (const char* line : {"***** A Parse Error Has Ocurred *****\n", "In Or Near Line Number: 3\n",
                           "1: set a 1\n2: set b 2\n3: set c {\n4: set d 4\n", "Parser error message: missing",
                           "Informational Output for PART: FLANGE\n", "+++CTCL WARNING+++\nInfo: thin web\n",
                           "Use the answers found in ctcl_debug_answers.\n", "From event: 2\nTo event: 5\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  // The output belongs in the listings folder, and nothing may be written to the current one.
  EXPECT_FALSE(fs::exists("ctcl_information.out"));
  // Lines of other files are not shown.
  EXPECT_EQ(host_.execCommand("CTCL__util_file_lines /etc/passwd 1 3"), 1);
}

// Stopping ends the interpreter with all its definitions. Until the next initialize an event fails
// with 1 instead of crashing, and after it the host is empty, so definition files have to be
// loaded again.
TEST_F(Host, StopsAndStartsAgain) {
  ASSERT_EQ(load("proc CTCL_halt {} {global ctcl_halted; set ctcl_halted 1}\nproc CTCL_x {} {return 1}\n"), 0);
  EXPECT_EQ(host_.stopTranslator(), 0);
  EXPECT_EQ(host_.getInterpreter(), nullptr);
  EXPECT_EQ(host_.doEvent("x"), 1);
  ASSERT_EQ(host_.initialize(), 0);
  EXPECT_EQ(host_.doesHandlerHandleEvent("x"), 0);
}

namespace {

// A host that names its events and adds a command of its own.
class PlateHost : public CTclRoot {
 public:
  // Sets the inherited event name, which CTCL_get_event_type gives back to the script.
  void name(const char16_t* event) { m_eventName = event; }
  // Has the form of a Tcl command. The client data has to be the PlateHost that registered the
  // command, or the cast would be wrong. argv[0] is the command's own name, so argc is 2 for one
  // argument: "plate_count 21" gives 42, and a call without an argument gives -1.
  static int plateCount(ClientData cd, Tcl_Interp* ip, int argc, const char** argv) {
    auto* self = static_cast<PlateHost*>(cd);
    self->calls++;
    Tcl_SetObjResult(ip, Tcl_NewIntObj(argc > 1 ? std::atoi(argv[1]) * 2 : -1));
    return TCL_OK;
  }
  int calls = 0;
};

}  // namespace

TEST(HostExtension, CommandsOfASubclassAndItsEventName) {
  PlateHost host;
  ASSERT_EQ(host.initialize(), 0);
  // The command is added after the start, as it needs an interpreter to live in, and before the
  // event that uses it.
  ASSERT_EQ(host.extendInterpreter("plate_count", PlateHost::plateCount), 0);
  std::string path = vxtest::workspace() + "/plate.def";
  vxtest::write_bytes(path, "proc CTCL_nest {} {return \"[CTCL_get_event_type]:[plate_count 21]\"}\n");
  ASSERT_EQ(host.loadEventHandlers(path.c_str()), 0);
  host.name(u"nest");
  ASSERT_EQ(host.doEvent("nest"), 0);
  EXPECT_EQ(vxtest::u8(host.getLastResult()), "nest:42");
  EXPECT_EQ(host.calls, 1);
  // An empty command name is refused.
  EXPECT_EQ(host.extendInterpreter("", PlateHost::plateCount), 1);
}

TEST_F(Host, DebugModeNamesTheFailedEvent) {
  // Tcl's error command takes the message, a stack trace (left empty here) and the error code, so
  // "PLATE 7" has to arrive in ctcl_error_code.
  ASSERT_EQ(load("proc CTCL_broken {} {error {bad plate} {} {PLATE 7}}\n"), 0);
  host_.setDebugMode(1);
  EXPECT_EQ(host_.doEvent("broken"), 1);
  EXPECT_NE(last().find("***TCL_ERROR***: Event: broken, Error: bad plate"), std::string::npos) << last();
  EXPECT_EQ(var("ctcl_error_event"), "broken");
  EXPECT_EQ(var("ctcl_error_code"), "PLATE 7");
  EXPECT_EQ(var("ctcl_debug_before_var"), "CTCL_broken");
  // In debug mode an assignment by the host is recorded too, with the prefixed name and the value.
  host_.setString("w", "3");
  EXPECT_EQ(var("ctcl_debug_assign_var"), "ctcl_w = 3");
  host_.setDebugMode(0);
  EXPECT_EQ(host_.doEvent("broken"), 1);
  // rfind from position 0 can match only at the start, so this asks whether the text begins with
  // "bad plate", without the heading that debug mode puts before it.
  EXPECT_EQ(last().rfind("bad plate", 0), 0u) << last();
}

// A definition cannot make an interpreter of its own: a child whose limits it
// lifted would run for ever.
TEST_F(Host, DefinitionsMakeNoInterpretersOfTheirOwn) {
  host_.setEvalLimits(100000, 2000);
  ASSERT_EQ(load("proc CTCL_child {} {\n"
                 "  interp create c\n"
                 "  interp limit c time -seconds {}\n"
                 "  interp limit c command -value {}\n"
                 "  c eval {while 1 {}}\n"
                 "}\n"
                 "proc CTCL_hidden {} {interp invokehidden {} interp create d}\n"
                 "proc CTCL_fine {} {return fine}\n"),
            0);
  // The error must name interp itself as unknown. This shows that the first line of CTCL_child
  // already fails and that the hidden command cannot be reached by the second way either.
  for (const char* e : {"child", "hidden"}) {
    EXPECT_EQ(host_.doEvent(e), 1) << e;
    EXPECT_NE(last().find("invalid command name \"interp\""), std::string::npos) << last();
    EXPECT_EQ(host_.doEvent("fine"), 0) << last();
  }
}

// One command that would take the program down (by its memory, its time or
// its depth) fails the event with a message; when it ended the script
// process, the message says why and the host starts again.
TEST_F(Host, ACommandThatWouldTakeTheProgramDownFailsOnlyItsEvent) {
  // An empty text in told is found in any message, so those rows ask only that one message is
  // shown. The doubled string starts with one character and would pass 1 GB after 30 rounds, as 2
  // to the power of 30 is 1,073,741,824.
  const struct {
    const char* what;
    std::string command;
    const char* told;  // a part of the message
  } cases[] = {
      {"a string of 1.5 GB", "string repeat x 1500000000", "out of memory"},
      {"a field of 1.5 GB", "format %1500000000d 1", ""},
      {"a list of 500 000 000 elements", "lrepeat 500000000 x", ""},
      {"a string doubled without end", "set s x; while 1 {append s $s}", ""},
      {"a pattern nested 200 000 deep", "regexp [string repeat ( 200000]a[string repeat ) 200000] a",
       "the script process ended unexpectedly ("},
  };
  // The time limit is far above what any case needs, so that a loaded
  // machine still meets the memory or depth bound first.
  host_.setEvalLimits(100000, 10000);
  // There are two allowed outcomes: the command fails and the script process lives on, or the
  // process ends and scriptProcessId() returns 0. In both the event returns 1 and exactly one
  // message is shown.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (host_.scriptProcessId() == 0) ASSERT_EQ(host_.initialize(), 0);
    ASSERT_EQ(load("proc CTCL_bad {} {" + c.command + "}\nproc CTCL_fine {} {return fine}\n"), 0);
    vxtest::host().shown.clear();
    EXPECT_EQ(host_.doEvent("bad"), 1);
    ASSERT_EQ(vxtest::host().shown.size(), 1u);
    const std::string told = vxtest::u8(vxtest::host().shown[0].text);
    EXPECT_NE(told.find(c.told), std::string::npos) << told;
    // Once the process is gone, its definitions are gone too. Events are refused as "not started"
    // until the host is initialized and a file is loaded again, so both are done before the common
    // check below.
    if (host_.scriptProcessId() == 0) {
      EXPECT_NE(told.find("The script definitions were stopped"), std::string::npos) << told;
      EXPECT_EQ(host_.doEvent("fine"), 1);
      EXPECT_NE(last().find("not started"), std::string::npos) << last();
      ASSERT_EQ(host_.initialize(), 0);
      ASSERT_EQ(load("proc CTCL_fine {} {return fine}\n"), 0);
    }
    EXPECT_EQ(host_.doEvent("fine"), 0);
    EXPECT_EQ(last(), "fine");
  }
}

// A script process that stops answering is stopped itself once the time
// limit and its grace have passed.
TEST_F(Host, AProcessThatDoesNotAnswerIsStopped) {
  // 100 milliseconds, which the message further down gives as 0.1 seconds.
  host_.setEvalLimits(100000, 100);
  ASSERT_EQ(load("proc CTCL_fine {} {return fine}\n"), 0);
  const long pid = host_.scriptProcessId();
  // Checked before the signal is sent, because kill takes 0 or a negative number as a whole group
  // of processes.
  ASSERT_GT(pid, 0);
  // SIGSTOP cannot be caught or ignored. The process still exists but answers nothing, so no limit
  // inside the interpreter can help and the host itself has to end the wait.
  ASSERT_EQ(kill(pid_t(pid), SIGSTOP), 0);
  vxtest::host().shown.clear();
  EXPECT_EQ(host_.doEvent("fine"), 1);
  ASSERT_EQ(vxtest::host().shown.size(), 1u);
  const std::string told = vxtest::u8(vxtest::host().shown[0].text);
  EXPECT_NE(told.find("an event ran longer than its time limit of 0.1 seconds"), std::string::npos) << told;
  // The stopped process is given up, and the host is left in its not started state.
  EXPECT_EQ(host_.scriptProcessId(), 0);
}

// The information file: lines cut at their bound, the file at its bound,
// and both said.
TEST_F(Host, TheInformationFileIsBounded) {
  const std::string info = listings(CTCL_INFO_FILE);
  fs::remove(info);
  // 6001 bytes: the cut falls inside a character and goes back before it.
  ASSERT_EQ(host_.execCommand("CTCL__util_append a[string repeat \u00e9 3000]"), 0) << last();
  std::string out = vxtest::read_bytes(info);
  // The "a" takes byte 0, and each following character takes two bytes starting at an odd offset.
  // Byte 4095, the last within the bound, would be the first half of a character, so the line
  // keeps 4095 bytes. The last whole character lies at 4093 and 4094, directly before the note.
  EXPECT_EQ(out.substr(4093), "\xc3\xa9 (the line was cut after 4096 bytes)\n");
  // A definition that writes without end stops at the file's bound.
  ASSERT_EQ(load("proc CTCL_flood {} {while 1 {CTCL__util_append [string repeat x 5000]}}\n"), 0);
  vxtest::host().shown.clear();
  EXPECT_EQ(host_.doEvent("flood"), 1);
  EXPECT_NE(last().find("has reached its limit of 16 MB"), std::string::npos) << last();
  // The file may pass the bound by its closing note, for which 1024 bytes are allowed. It may also
  // stay below it by the line that no longer fitted; each line here is cut to 4096 bytes plus its
  // note, well within 8192.
  const uintmax_t size = fs::file_size(info);
  EXPECT_LE(size, uintmax_t(CTCL_INFO_MAX_BYTES) + 1024);
  EXPECT_GE(size, uintmax_t(CTCL_INFO_MAX_BYTES) - 8192);
  // The note stands once at the end, however often more is refused.
  EXPECT_EQ(host_.execCommand("CTCL__util_print more"), 1);
  out = vxtest::read_bytes(info);
  const std::string note = "*** The information file ctcl_information.out has reached its limit of 16 MB";
  // The first and the last place found are the same when the note stands once, but also when it is
  // missing, which the next check rules out.
  EXPECT_EQ(out.find(note), out.rfind(note));
  EXPECT_NE(out.find(note), std::string::npos);
  EXPECT_EQ(out.find("more"), std::string::npos);
  // With the file gone, writing works again in the same host, so the bound follows the file and is
  // not remembered after it.
  fs::remove(info);
  EXPECT_EQ(host_.execCommand("CTCL__util_print more"), 0);
}
