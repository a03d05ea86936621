// The journal engine: a session recorded through the record calls plays back
// through the hooks to the same result; damaged journals are refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "basekit.h"
#include "journal.h"
#include "lessonkit.h"

namespace {

// A small program behind the hooks: commands change a module and append to
// a trace; a click at a world point and a key-in answer go into an order
// file written at each step.
struct Workspace {
  // Starts at 2102, the lowest module id that known() accepts, so the value 2105 checked after
  // playback can come just from a played command.
  int module = 2102;
  std::vector<std::string> trace;
  std::string order;
  std::u16string file;
  void save() const {
    std::ofstream o(bk::path8(file), std::ios::binary);
    o << order;
  }
};
Workspace* g_ws = nullptr;

// Accepts ids 2102 to 2124 and the two commands 500 and 501. The engine gets this as its command
// check, so an id such as 57665 ends a playback.
int known(int id) { return id >= 2102 && id <= 2124 ? 1 : id == 500 || id == 501; }

// What the shell does for a live command and for a played one.
void command(int id) {
  g_ws->trace.push_back("cmd " + std::to_string(id));
  if (id >= 2102) g_ws->module = id;
  // The key-in is asked through the current UI host, live and played alike. While recording the
  // scripted host answers; while playing the answer has to come from the journal, and this code
  // does not notice the difference.
  if (id == 501) {
    std::u16string v;
    if (bk::ui_host().keyin(u"Quantity", v)) g_ws->order += "qty " + bk::to_utf8(v) + "\n";
  }
  // Written after every command, even one that adds nothing to the order, so the file exists once
  // a single command has run.
  g_ws->save();
}
void live_command(const char* type, int bar, int id) {
  // The event is recorded before the command runs. A key-in asked inside command() therefore
  // follows its widget in the recording, the order in which playback needs them.
  JournApiRecordWidgetEvent(type, bar, u"-", id, u"-", -1, 0, 0, 0, u"", u"", 0, 0, 0, 0);
  command(id);
}
// The playing side of live_command(): the same command() without the record call, so equal traces
// mean that equal commands ran with equal ids in the same order.
int play_widget(const JournWidgetEvent* e, int* result) {
  *result = 0;
  command(e->id);
  return 1;
}
// Kind 1 places a part and writes the order; other kinds leave just a trace line. One press and
// release pair thus gives one part.
int button(int b, int kind, int, float x, float y) {
  g_ws->trace.push_back("button " + std::to_string(b) + " " + std::to_string(kind));
  if (kind == 1) {
    char buf[64];
    snprintf(buf, sizeof buf, "part at %.3f %.3f\n", x, y);
    g_ws->order += buf;
    g_ws->save();
  }
  return 1;
}
int key(unsigned k, int down, int) {
  g_ws->trace.push_back("key " + std::to_string(k) + " " + std::to_string(down));
  return 1;
}
// Counters for the whole process, not reset between tests. A test keeps the value from before and
// checks the difference.
int ended = 0, started = 0;
int on_end() { return ++ended; }
int on_start(const wchar16*, int) { return ++started; }

// Sets up the hooks most tests share. Tests that register their own set call this at the end or
// leave it to the next SetUp().
void register_hooks() {
  // The cast drops the signature, so the compiler cannot notice a hook in the wrong place. The
  // position in the argument list alone decides how it is called: button is 12th, key 14th and
  // play_widget 15th.
  auto h = [](auto f) { return reinterpret_cast<JournHook>(f); };
  JournApiRegister(nullptr, h(&on_start), h(&on_end), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, h(&button), nullptr, h(&key), h(&play_widget), nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  JournApiSetCommandCheck(&known);
}

// Binary mode keeps line ends as written, so two order files compare byte for byte. A file that
// cannot be opened reads as an empty string.
std::string slurp(const std::u16string& p) {
  std::ifstream i(bk::path8(p), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(i), {});
}

class JournalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test programs running side by side, and the tests
    // within one, out of each other's folders.
    dir = std::filesystem::temp_directory_path() / ("lk_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A process id can come up again, so a folder left by an earlier run that was cut short is
    // emptied first.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    register_hooks();
    bk::set_ui_host(&host);
    // The engine's state is global and outlives a fixture. Each test has to start idle, whatever
    // the one before it left.
    JournApiSetMode(0);
  }
  void TearDown() override {
    // Ends a recording or playback still open while the host and the folder exist. Ending a
    // recording writes its journal, so this comes before both are taken away.
    JournApiReset();
    // The host is a member of the fixture and dies with it, so the global pointer must be cleared
    // first.
    bk::set_ui_host(nullptr);
    std::filesystem::remove_all(dir);
  }
  std::u16string path(const char* name) { return bk::from_utf8((dir / name).string()); }
  std::filesystem::path dir;
  bk::ScriptedUiHost host;
};

TEST_F(JournalTest, RecordedSessionPlaysBackToTheSameOrderAndTrace) {
  const int started_before = started;
  Workspace rec;
  // Recording and playback write to different files. The comparison at the end would prove nothing
  // if both used one.
  rec.file = path("rec.ord");
  g_ws = &rec;
  std::u16string jrn = path("Cut1.jrn");
  ASSERT_EQ(JournApiRecordJurnal(jrn.c_str()), 1);
  EXPECT_EQ(JournApiGetMode(), 2);
  live_command("Toolbar", 1, 2105);  // enter the order module
  live_command("Command", 0, 500);
  // The record call and the hook number the two halves of a click the other way round: recorded 0
  // plays as kind 1, recorded 1 as kind 0. The direct button() calls pass the hook's number, so
  // both traces agree.
  JournApiRecordMouseButton(1, 0, 0, 123.25f, -40.5f);
  button(1, 1, 0, 123.25f, -40.5f);
  JournApiRecordMouseButton(1, 1, 0, 123.25f, -40.5f);
  button(1, 0, 0, 123.25f, -40.5f);
  // One answer for one question. The recording uses it up, which leaves the scripted host with
  // nothing to say during playback.
  host.keyins.push_back(u"7");
  live_command("Command", 0, 501);  // asks a key-in, answered 7
  JournApiRecordOnKey(27, 1, 0);
  key(27, 1, 0);
  JournApiRecordExplanation(u"The quantity is set.");
  ASSERT_EQ(JournApiReset(), 1) << "the recording is written when it ends";
  EXPECT_EQ(JournApiGetMode(), 0);

  Workspace play;
  play.file = path("play.ord");
  g_ws = &play;
  // With no scripted answer left, the "qty 7" found below can only have been read from the
  // journal.
  ASSERT_TRUE(host.keyins.empty());
  JournPlaySettings s{1, 0, 5, 5};
  // No timer is set in this test, so the whole journal plays inside this call and the results can
  // be checked right after it.
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1) << JournApiLastError();
  EXPECT_EQ(JournApiGetMode(), 0) << "played to its end";
  EXPECT_EQ(play.module, 2105);
  EXPECT_EQ(play.trace, rec.trace);
  EXPECT_EQ(slurp(play.file), slurp(rec.file));
  EXPECT_NE(slurp(play.file).find("qty 7"), std::string::npos) << "the key-in was answered from the journal";
  EXPECT_NE(slurp(play.file).find("part at 123.250 -40.500"), std::string::npos);
  EXPECT_EQ(started - started_before, 2) << "recording and playback start alike";
}

// What the program says while a lesson plays goes to the status line: a box
// nobody closes would wait over the lesson (and stay after it). Recording
// keeps the boxes. The program hears every change of the mode.
TEST_F(JournalTest, MessagesOfAPlayedLessonGoToTheStatusLine) {
  // Static because a lambda passed as a plain function pointer cannot capture. It keeps its
  // contents when the test is repeated in one process, hence the clear().
  static std::vector<int> modes;
  modes.clear();
  JournApiSetModeHook([](int m) { modes.push_back(m); });
  Workspace ws;
  ws.file = path("msg.ord");
  g_ws = &ws;
  std::u16string jrn = path("Msg.jrn");
  ASSERT_EQ(JournApiRecordJurnal(jrn.c_str()), 1);
  live_command("Command", 0, 500);
  bk::ui_host().message(1, u"There is no order.");
  ASSERT_EQ(JournApiReset(), 1);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].level, 1) << "a box while recording";

  // The played command says the same.
  host.shown.clear();
  auto h = [](auto f) { return reinterpret_cast<JournHook>(f); };
  // Held in a function pointer first, since reinterpret_cast cannot turn a lambda object into a
  // hook. It speaks before it plays, so the message is sent while the playback is under way.
  int (*saying)(const JournWidgetEvent*, int*) = [](const JournWidgetEvent* e, int* r) {
    bk::ui_host().message(1, u"There is no order.");
    return play_widget(e, r);
  };
  JournApiRegister(nullptr, h(&on_start), h(&on_end), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, h(&button), nullptr, h(&key), h(saying), nullptr, nullptr, nullptr, nullptr, nullptr);
  JournPlaySettings s{0, 0, 5, 5};
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1) << JournApiLastError();
  ASSERT_EQ(host.shown.size(), 1u);
  // The hook sent level 1, the same as during recording. The engine lowered it to 0 on the way to
  // the host and left the text as it was.
  EXPECT_EQ(host.shown[0].level, 0) << "the status line while playing";
  EXPECT_EQ(host.shown[0].text, u"There is no order.");
  // Both hooks are taken back before the fixture ends: the engine would otherwise go on calling
  // lambdas that belong to this test.
  register_hooks();
  JournApiSetModeHook(nullptr);
  EXPECT_EQ(modes, (std::vector<int>{2, 0, 1, 0})) << "recording, idle, playing, idle";
}

TEST_F(JournalTest, StepModePausesAtExplanationsAndGoesOn) {
  Workspace ws;
  ws.file = path("w.ord");
  g_ws = &ws;
  std::u16string jrn = path("Step.jrn");
  JournApiRecordJurnal(jrn.c_str());
  live_command("Command", 0, 500);
  JournApiRecordExplanation(u"first");
  live_command("Command", 0, 2107);
  JournApiReset();
  ws.trace.clear();
  JournPlaySettings s{1, 1, 5, 5};
  host.shown.clear();
  // The second setting turns on step mode. The call returns 1 at the pause as well as at the end
  // of a lesson, so the mode tells the two apart.
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  EXPECT_EQ(JournApiGetMode(), 3) << "paused at the explanation";
  EXPECT_EQ(ws.trace.size(), 1u);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0].level, 0);
  EXPECT_EQ(host.shown[0].text, u"first") << "explanations on: shown on the message line";
  // Record from here keeps what was played and writes a new journal.
  std::u16string here = path("Step_$$.jrn");
  ASSERT_EQ(JournApiRecordJournalFromHere(here.c_str()), 1);
  live_command("Command", 0, 2106);
  JournApiReset();
  lk::Journal j;
  std::string err;
  ASSERT_TRUE(lk::read_journal(here, j, err)) << err;
  // Two events were played before the pause, command 500 and the explanation, and one was recorded
  // after it. Command 2107 lay behind the pause and is not carried over.
  ASSERT_EQ(j.events.size(), 3u);
  // In a widget record integer 1 is the command id.
  EXPECT_EQ(j.events[2].i(1), 2106);
  // Step playback goes on from the pause.
  ws.trace.clear();
  // The recording above ended the earlier playback, so the first call starts from the top and
  // pauses after command 500. The second call goes on and plays 2107.
  JournApiPlayJurnal(jrn.c_str(), &s);
  JournApiPlayJurnal(jrn.c_str(), &s);
  EXPECT_EQ(ws.trace, (std::vector<std::string>{"cmd 500", "cmd 2107"}));
}

TEST_F(JournalTest, UnknownCommandEndsTheLessonWithAMessage) {
  Workspace ws;
  ws.file = path("w.ord");
  g_ws = &ws;
  std::u16string jrn = path("Bad.jrn");
  JournApiRecordJurnal(jrn.c_str());
  live_command("Command", 0, 500);
  // Recording takes the id without complaint and the live command runs. It is playback that asks
  // known() and gives up.
  live_command("Command", 0, 57665);  // not a command the program knows
  live_command("Command", 0, 2106);
  JournApiReset();
  ws.trace.clear();
  JournPlaySettings s{0, 0, 5, 5};
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 0);
  EXPECT_EQ(JournApiGetMode(), 0);
  // Command 2106 stands after the unknown one and must not run: the lesson stops there instead of
  // skipping the bad record.
  EXPECT_EQ(ws.trace, std::vector<std::string>{"cmd 500"});
  ASSERT_FALSE(host.shown.empty());
  EXPECT_NE(host.shown.back().text.find(u"57665"), std::u16string::npos);
}

TEST_F(JournalTest, DamagedJournalsAreRefusedWithAMessage) {
  // A record is a kind, a type, a count with its integers, a count with its texts, then x and y.
  // "Key - 1 5 0 0 0 extra" has one integer (5), no texts and the point 0 0, so the last word is
  // left over. "Widget Command 2 0" promises two integers and gives one.
  struct Case {
    const char* text;
    const char* says;
  } cases[] = {
      {"", "empty"},
      {"hello\n", "not a lesson journal"},
      {"VEXO-JOURNAL 1\nWidget Command 2 0\n", "line 2"},
      {"VEXO-JOURNAL 1\nMove - 1 0 0 nan 0\n", "bad point"},
      {"VEXO-JOURNAL 1\nMove - 99999999999 0 0 1 2\n", "count"},
      {"VEXO-JOURNAL 1\nTag - 0 1 %Z 0 0\n", "bad text"},
      {"VEXO-JOURNAL 1\nFly - 0 0 0 0\n", "unknown record"},
      {"VEXO-JOURNAL 1\nKey - 1 5 0 0 0 extra\n", "extra"},
      {"VEXO-JOURNAL 1\nTag - 0 1 \xff 0 0\n", "bad text"},
      {"VEXO-JOURNAL 1\nTag - 0 1 %FF 0 0\n", "bad text"},
      {"VEXO-JOURNAL 1\nWidget Dia$lo 0 0 0 0\n", "bad widget type"},
  };
  for (const Case& c : cases) {
    lk::Journal j;
    std::string err;
    EXPECT_FALSE(lk::parse_journal(c.text, j, err)) << c.text;
    EXPECT_NE(err.find(c.says), std::string::npos) << c.text << " -> " << err;
    // A refused journal must hand back no events, so a caller that goes on regardless has nothing
    // to play.
    EXPECT_TRUE(j.events.empty());
  }
  std::u16string p = path("d.jrn");
  {
    // The inner block closes the stream, so the text is on disk before the journal is opened for
    // playing.
    std::ofstream o(bk::path8(p));
    // Well formed for the parser: three integers (1, 9, 0), no texts and the point 1 1. The 9 is
    // found wrong when the record is played, which tests a second line of refusal behind the
    // parser.
    o << "VEXO-JOURNAL 1\nButton - 3 1 9 0 0 1 1\n";
  }
  JournPlaySettings s{0, 0, 5, 5};
  EXPECT_EQ(JournApiPlayJurnal(p.c_str(), &s), 0) << "a button of an unknown kind stops the lesson";
  EXPECT_EQ(JournApiGetMode(), 0);
  EXPECT_FALSE(host.shown.empty());
  EXPECT_EQ(JournApiFillJournalTagsContainer(path("missing.jrn").c_str()), 0);
}

TEST(Journal, TextsRoundTrip) {
  lk::Journal j;
  // The texts hold what would break a format of words and lines: a space, a percent sign, nothing
  // at all, a line end and letters outside ASCII. 1.5 and -2.25 are exact in binary, so the events
  // can be compared for equality.
  j.events.push_back(lk::JournEvent{"Widget", "Dialog", {1, -2, 3}, {u"a b%c", u"", u"\u05D0\u3002\n"}, 1.5, -2.25});
  j.events.push_back(lk::JournEvent{"Tag", "-", {}, {u"x"}, 0, 0});
  lk::Journal back;
  std::string err;
  ASSERT_TRUE(lk::parse_journal(lk::journal_text(j), back, err)) << err;
  EXPECT_EQ(back.events, j.events);
  // The widget carries texts too, yet just the text of the Tag record is returned.
  EXPECT_EQ(lk::tags(back), std::vector<std::u16string>{u"x"});
}

TEST(Journal, LessonNames) {
  struct {
    std::u16string file;
    int country;
    std::u16string lesson;
  } cases[] = {{u"a.b.jrn", 0, u"a.b"},
               {u"Cut1.jrn", 0, u"Cut1"},
               {u"Cut1", 0, u"Cut1"},
               {u"\u8BFE\u4E00\u3002jrn", 86, u"\u8BFE\u4E00"},
               {u"\u8BFE\u4E00\u3002jrn", 0, u"\u8BFE\u4E00\u3002jrn"},
               {u"x.y\u3002z", 86, u"x"}};
  for (const auto& c : cases) EXPECT_EQ(lk::lesson_name(c.file, c.country), c.lesson);
}


// A timer that only notes what the engine asks for; the test fires it.
std::vector<std::pair<int, int>> g_due;
// Nothing runs here, so a test decides when each step happens. Every request stays in the list,
// which lets the waits be checked afterwards.
void fake_later(int ms, int token) { g_due.push_back({ms, token}); }

TEST_F(JournalTest, PacedPlaybackWaitsAsTheSettingsSay) {
  Workspace ws;
  ws.file = path("w.ord");
  g_ws = &ws;
  std::u16string jrn = path("Paced.jrn");
  JournApiRecordJurnal(jrn.c_str());
  live_command("Command", 0, 500);
  JournApiRecordMouseMove(0, 1, 2);
  live_command("Command", 0, 2107);
  JournApiReset();
  ws.trace.clear();
  const int ended_before = ended;
  g_due.clear();
  JournApiSetTimer(&fake_later);
  JournPlaySettings s{0, 0, 1, 7};  // action speed 9, move speed 3
  // With a timer set the call plays nothing itself. It asks for the first step and returns in mode
  // 1.
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  EXPECT_TRUE(ws.trace.empty()) << "nothing plays before its time";
  EXPECT_EQ(JournApiGetMode(), 1);
  // Playing a step appends the next request to g_due, so the loop goes by index and reads the size
  // anew each time; iterators could become invalid. The limit of 10 ends the test if the engine
  // keeps asking.
  for (size_t i = 0; i < g_due.size() && i < 10; ++i) JournApiPlayStep(g_due[i].second);
  std::vector<int> waits;
  for (auto [ms, token] : g_due) waits.push_back(ms);
  // Command 500 waits 60, the move 28, command 2107 again 60, and the pause after the lesson comes
  // last. Each wait is asked for before its event plays.
  EXPECT_EQ(waits, (std::vector<int>{60, 28, 60, lk::kLessonEndPause}));
  EXPECT_EQ(ws.trace, (std::vector<std::string>{"cmd 500", "cmd 2107"}));
  EXPECT_EQ(JournApiGetMode(), 0);
  EXPECT_EQ(ended, ended_before) << "the next-lesson hook, not the end hook, follows a lesson";

  // A step of a stopped playback does nothing; immediate playback waits for
  // nothing.
  g_due.clear();
  JournApiPlayJurnal(jrn.c_str(), &s);
  JournApiReset();
  ws.trace.clear();
  // The token belongs to the playback that was reset. A timer cannot take back a call already on
  // its way, so the engine has to recognise a stale token.
  JournApiPlayStep(g_due.at(0).second);
  EXPECT_TRUE(ws.trace.empty());
  // The timer is still set: immediate playback must win over it. Two trace lines are expected for
  // three events because no move hook is registered.
  JournApiSetImmediate(1);
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  EXPECT_EQ(ws.trace.size(), 2u);
  JournApiSetImmediate(0);
  JournApiSetTimer(nullptr);

  lk::JournEvent odd{"Widget", "Command", {}, {}, 0, 0};
  // 540 is nine times the 60 that the word 1 gives above.
  EXPECT_EQ(lk::play_delay(odd, JournPlaySettings{0, 0, -4, 0}), 540) << "a word out of range waits longest";
  EXPECT_EQ(lk::play_delay(lk::JournEvent{"Tag", "-", {}, {}, 0, 0}, s), 0);
}

TEST_F(JournalTest, FrozenPlaybackWaitsUntilUnfrozen) {
  Workspace ws;
  ws.file = path("w.ord");
  g_ws = &ws;
  std::u16string jrn = path("Frozen.jrn");
  JournApiRecordJurnal(jrn.c_str());
  live_command("Command", 0, 500);
  live_command("Command", 0, 2107);
  JournApiReset();
  ws.trace.clear();
  g_due.clear();
  JournApiSetTimer(&fake_later);
  JournPlaySettings s{0, 0, 1, 7};
  ASSERT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  // An automatic run freezes the playback twice (nested); the step due
  // meanwhile plays nothing and waits for the last unfreeze.
  JrnFreezePlay();
  JrnFreezePlay();
  EXPECT_EQ(JournApiPlayFrozen(), 1);
  // The step comes due while frozen. It plays nothing but is remembered, and its token is spent.
  JournApiPlayStep(g_due.at(0).second);
  EXPECT_TRUE(ws.trace.empty());
  const size_t due = g_due.size();
  JrnApiUnfreezePlay();
  EXPECT_EQ(g_due.size(), due) << "still frozen once";
  JrnApiUnfreezePlay();
  ASSERT_EQ(g_due.size(), due + 1) << "the waiting step is due again at once";
  EXPECT_EQ(g_due.back().first, 0);
  // Starts at the request made by the last unfreeze. The earlier tokens have been fired already.
  for (size_t i = due; i < g_due.size() && i < 10; ++i) JournApiPlayStep(g_due[i].second);
  EXPECT_EQ(ws.trace, (std::vector<std::string>{"cmd 500", "cmd 2107"}));
  JrnApiUnfreezePlay();  // one too many: nothing
  EXPECT_EQ(JournApiPlayFrozen(), 0);
  // A playback that ends while frozen leaves nothing frozen.
  JrnFreezePlay();
  // Two freezes would need two unfreezes, but a reset clears the count at once; otherwise the next
  // lesson would never begin to move.
  JournApiReset();
  EXPECT_EQ(JournApiPlayFrozen(), 0);
  JournApiSetTimer(nullptr);
}

}  // namespace

namespace {

// The program finds command 2107 on screen at (2107, 7), nothing else.
bool g_missing_500 = false;  // the program cannot find command 500: it stops the lesson
// Writes the point to at[0] and at[1] and returns 1, or returns 0 and leaves them alone when the
// widget has no point on screen.
int point_of(const JournWidgetEvent* e, float* at) {
  if (g_missing_500 && e->id == 500) {
    // The playback is ended from inside a hook the engine is calling, so the engine must look at
    // its state again after the hook returns.
    JournApiReset();
    JournApiUserExit();
    return 0;
  }
  if (e->id != 2107) return 0;
  at[0] = 2107;
  at[1] = 7;
  return 1;
}
std::vector<std::pair<float, float>> g_pointer_at;
void pointer(const JournWidgetEvent*, float x, float y) { g_pointer_at.push_back({x, y}); }

TEST_F(JournalTest, PacedPlaybackMovesThePointerToWidgetsFound) {
  auto h = [](auto f) { return reinterpret_cast<JournHook>(f); };
  JournApiRegister(nullptr, h(&on_start), h(&on_end), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, h(&button), nullptr, h(&key), h(&play_widget), h(&point_of), nullptr, nullptr, nullptr,
                   nullptr);
  Workspace ws;
  ws.file = path("w.ord");
  g_ws = &ws;
  std::u16string jrn = path("Pointer.jrn");
  JournApiRecordJurnal(jrn.c_str());
  live_command("Command", 0, 500);
  live_command("Command", 0, 2107);
  JournApiReset();
  ws.trace.clear();
  JournApiSetPointer(&pointer);
  g_pointer_at.clear();
  g_due.clear();
  JournApiSetTimer(&fake_later);
  JournPlaySettings s{0, 0, 1, 7};
  ASSERT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  // Step 0 finds no point for command 500 and plays it at once. Step 1 moves the pointer to 2107
  // and asks for another 60, step 2 plays the command, step 3 ends the lesson.
  for (size_t i = 0; i < g_due.size() && i < 10; ++i) {
    JournApiPlayStep(g_due[i].second);
    if (i == 1) {
      EXPECT_EQ(ws.trace, (std::vector<std::string>{"cmd 500"})) << "the pointer comes first, then the widget";
      EXPECT_EQ(g_pointer_at.size(), 1u);
    }
  }
  EXPECT_EQ(ws.trace, (std::vector<std::string>{"cmd 500", "cmd 2107"})) << "a widget without a point still plays";
  EXPECT_EQ(g_pointer_at, (std::vector<std::pair<float, float>>{{2107.f, 7.f}}));
  std::vector<int> waits;
  for (auto [ms, token] : g_due) waits.push_back(ms);
  EXPECT_EQ(waits, (std::vector<int>{60, 60, 60, lk::kLessonEndPause})) << "the pointer rests one action pause";
  // A widget the program cannot find while pointing ends the lesson there:
  // nothing plays, no step is due any more.
  g_missing_500 = true;
  g_due.clear();
  ws.trace.clear();
  ASSERT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  for (size_t i = 0; i < g_due.size() && i < 10; ++i) JournApiPlayStep(g_due[i].second);
  EXPECT_TRUE(ws.trace.empty());
  // One request, the one for the first step. The reset in point_of() came during that step, and
  // nothing was asked for after it.
  EXPECT_EQ(g_due.size(), 1u);
  EXPECT_EQ(JournApiGetMode(), 0);
  g_missing_500 = false;
  // Immediate playback (tests, batch) leaves the pointer alone.
  g_pointer_at.clear();
  JournApiSetImmediate(1);
  EXPECT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  EXPECT_TRUE(g_pointer_at.empty());
  JournApiSetImmediate(0);
  JournApiSetTimer(nullptr);
  JournApiSetPointer(nullptr);
}

}  // namespace

namespace {
// The fraction is cut off, which loses nothing with the whole coordinates used here and keeps the
// trace easy to read.
int moved(int flags, int, int, float x, float y) {
  g_ws->trace.push_back("move " + std::to_string(flags) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
  return 1;
}
std::vector<std::pair<float, float>> g_view_pointer_at;
void view_pointer(float x, float y) { g_view_pointer_at.push_back({x, y}); }
}  // namespace

TEST_F(JournalTest, MovesAreRecordedByTheClickModeAndMoveThePointerWhenPlayed) {
  auto h = [](auto f) { return reinterpret_cast<JournHook>(f); };
  JournApiRegister(nullptr, h(&on_start), h(&on_end), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                   nullptr, h(&button), h(&moved), h(&key), h(&play_widget), nullptr, nullptr, nullptr, nullptr,
                   nullptr);
  Workspace ws;
  ws.file = path("w.ord");
  g_ws = &ws;
  std::u16string jrn = path("Moves.jrn");
  ASSERT_EQ(JournApiGetMouseMoveClickMode(), 1);
  JournApiRecordJurnal(jrn.c_str());
  // Every move: a pick following the pointer.
  JournApiRecordMouseMove(0, 1, 1);
  JournApiRecordMouseMove(0, 2, 2);
  // Only the clicks matter: hovering is dropped but for the last move before
  // the click; moves with a button held (a drag) are kept.
  JournApiSetMouseMoveClickMode(0);
  JournApiRecordMouseMove(0, 10, 10);
  // Takes the place of the move to 10,10, which is still waiting and has not been written. The
  // press that follows writes 11,11 first and then itself.
  JournApiRecordMouseMove(0, 11, 11);
  JournApiRecordMouseButton(1, 0, 1, 11, 11);
  JournApiRecordMouseMove(1, 12, 12);
  JournApiRecordMouseButton(1, 1, 0, 12, 12);
  JournApiRecordMouseMove(0, 20, 20);
  JournApiRecordMouseMove(0, 21, 21);
  // The move whose handling picked a part up asks for every move again: it
  // is kept, and so is each one after it.
  JournApiSetMouseMoveClickMode(1);
  JournApiRecordMouseMove(0, 30, 30);
  JournApiReset();
  EXPECT_EQ(JournApiGetMouseMoveClickMode(), 1) << "a new recording starts with every move";

  // Of eight moves recorded two were dropped, 10,10 and 20,20. With the press and the release that
  // leaves eight lines.
  const std::vector<std::string> expected{"move 0 1,1",    "move 0 2,2",   "move 0 11,11", "button 1 1",
                                          "move 1 12,12",  "button 1 0",   "move 0 21,21", "move 0 30,30"};
  JournPlaySettings s{0, 0, 1, 7};
  JournApiSetImmediate(1);
  JournApiSetViewPointer(&view_pointer);
  g_view_pointer_at.clear();
  ws.trace.clear();
  ASSERT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  EXPECT_EQ(ws.trace, expected);
  EXPECT_TRUE(g_view_pointer_at.empty()) << "immediate playback leaves the pointer alone";
  JournApiSetImmediate(0);

  // Paced playback: the pointer goes to each recorded move before it plays.
  g_due.clear();
  ws.trace.clear();
  JournApiSetTimer(&fake_later);
  ASSERT_EQ(JournApiPlayJurnal(jrn.c_str(), &s), 1);
  for (size_t i = 0; i < g_due.size() && i < 20; ++i) JournApiPlayStep(g_due[i].second);
  EXPECT_EQ(ws.trace, expected);
  // Six points for the six moves kept. The button events add none, since the pointer is already
  // there from the move before.
  EXPECT_EQ(g_view_pointer_at, (std::vector<std::pair<float, float>>{{1, 1}, {2, 2}, {11, 11}, {12, 12}, {21, 21}, {30, 30}}));
  JournApiSetTimer(nullptr);
  JournApiSetViewPointer(nullptr);
  // Takes the move hook out again, so tests that count trace lines do not see moves.
  register_hooks();
}
