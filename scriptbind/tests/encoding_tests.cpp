// The scrambling scheme, the encoding "vexo001" as Tcl's channels use it,
// and the entry table.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "basekit.h"
#include "scriptbind.h"
#include "tcltable.h"
#include "testsupport.h"

namespace fs = std::filesystem;

namespace {

const std::string kPlainSample = "set a 1\r\nproc CTCL_go {} {\r\n\treturn \"x = $::a\"\r\n}";

std::string scrambled(const std::string& plain) { return scriptbind::encode_text(plain); }

// Reads the bytes as Tcl's channel does: chunks at the given split points,
// unread bytes handed in again with the next chunk, at most room bytes and
// char_limit characters per call.
std::string convert(const std::string& bytes, const std::vector<size_t>& splits, int room = 4096,
                    int char_limit = INT_MAX) {
  Tcl_EncodingState state = nullptr;
  std::string out, pending;
  size_t at = 0;
  std::vector<size_t> ends = splits;
  ends.push_back(bytes.size());
  bool first = true;
  for (size_t k = 0; k < ends.size(); ++k) {
    pending += bytes.substr(at, ends[k] - at);
    at = ends[k];
    const bool last = k + 1 == ends.size();
    for (int guard = 0; guard < 100000; ++guard) {
      int flags = (first ? TCL_ENCODING_START : 0) | (last ? TCL_ENCODING_END : 0) | TCL_ENCODING_NO_TERMINATE;
      if (char_limit != INT_MAX) flags |= TCL_ENCODING_CHAR_LIMIT;
      std::vector<char> dst(static_cast<size_t>(room));
      int read = 0, wrote = 0, chars = char_limit;
      int rc = DecodeScriptText(nullptr, pending.data(), int(pending.size()), flags, &state, dst.data(), room, &read,
                                &wrote, &chars);
      first = false;
      out.append(dst.data(), size_t(wrote));
      pending.erase(0, size_t(read));
      if (rc == TCL_CONVERT_NOSPACE) continue;
      EXPECT_TRUE(rc == TCL_OK || rc == TCL_CONVERT_MULTIBYTE) << rc;
      if (rc == TCL_OK || read == 0) break;
    }
  }
  EXPECT_TRUE(pending.empty()) << "unread: " << pending.size();
  return out;
}

// Evaluates the file in a plain interpreter with the given encoding and
// answers the value of the variable "s" (or the error).
std::string eval_file(const std::string& path, const char* encoding) {
  SetScriptEncoding(nullptr, 0);
  Tcl_Interp* ip = Tcl_CreateInterp();
  Tcl_Obj* p = Tcl_NewStringObj(path.c_str(), -1);
  Tcl_IncrRefCount(p);
  int rc = Tcl_FSEvalFileEx(ip, p, encoding);
  Tcl_DecrRefCount(p);
  std::string r = rc == TCL_OK ? (Tcl_GetVar(ip, "s", TCL_GLOBAL_ONLY) ? Tcl_GetVar(ip, "s", TCL_GLOBAL_ONLY) : "")
                               : "error: " + std::string(Tcl_GetStringResult(ip));
  Tcl_DeleteInterp(ip);
  return r;
}

std::string temp_file(const std::string& name, const std::string& bytes) {
  std::string path = vxtest::workspace() + "/" + name;
  vxtest::write_bytes(path, bytes);
  return path;
}

}  // namespace

TEST(Scramble, EveryPrintableCharacterHasItsOwnPrintablePair) {
  std::set<std::string> pairs;
  for (int c = 32; c <= 126; ++c) {
    char pair[2], back = 0;
    ASSERT_EQ(encodeChar(char(c), pair), 0);
    EXPECT_TRUE(pair[0] >= 32 && pair[0] <= 126 && pair[1] >= 32 && pair[1] <= 126);
    EXPECT_NE(std::string(pair, 2), "`~");
    pairs.insert(std::string(pair, 2));
    ASSERT_EQ(decodeChar(pair, &back), 0);
    EXPECT_EQ(back, char(c));
  }
  EXPECT_EQ(pairs.size(), 95u);
  char pair[2], back;
  EXPECT_EQ(encodeChar('\t', pair), 1);
  EXPECT_EQ(encodeChar(char(0xC3), pair), 1);
  EXPECT_EQ(decodeChar("`~", &back), 1);
  EXPECT_EQ(decodeChar("Bx", &back), 1);
}

TEST(Scramble, DecodeInvertsEncode) {
  const std::string texts[] = {
      "a",
      "set a 1",
      "\tindented\ttabs\r\n",
      "line one\r\nline two\r\n\r\nline four",
      "\r\n\r\n",
      std::string("nul \0 and del \x7f", 15),
      "UTF-8: Gr\xc3\xbc\xc3\x9f""e \xe2\x9c\x93",
      "ends in a line feed\n",
  };
  for (const std::string& s : texts) {
    std::string enc = scrambled(s);
    EXPECT_EQ(isEncoded(enc.data(), int(enc.size())), 1);
    for (size_t i = 0; i < enc.size(); ++i)
      if (enc[i] == '\n' && i + 1 < enc.size()) {
        EXPECT_EQ(enc.compare(i + 1, 2, "`~"), 0) << "a line begins with the marker";
      }
    std::string back;
    ASSERT_TRUE(scriptbind::decode_text(enc, back)) << s;
    EXPECT_EQ(back, s);
    // The C interface: room given in the count.
    std::vector<char> out(enc.size() + 8);
    int n = int(out.size());
    ASSERT_EQ(encodeString(s.data(), int(s.size()), out.data(), &n), 0);
    EXPECT_EQ(std::string(out.data(), size_t(n)), enc);
    std::vector<char> plain(enc.size());
    int m = int(plain.size());
    ASSERT_EQ(decodeString(enc.data(), int(enc.size()), plain.data(), &m), 0);
    EXPECT_EQ(std::string(plain.data(), size_t(m)), s);
  }
}

TEST(Scramble, RefusesWhatIsNotScrambledText) {
  EXPECT_EQ(isEncoded("`", 1), 0);
  EXPECT_EQ(isEncoded("`~", 2), 1);
  EXPECT_EQ(isEncoded("set a 1", 7), 0);
  const char* bad[] = {"set a 1", "`~B", "`~Bx", "`~`~Ba", "`~Ba\x80"};
  for (const char* t : bad) {
    char out[64];
    int n = sizeof out;
    EXPECT_EQ(decodeString(t, int(std::strlen(t)), out, &n), std::strcmp(t, "`~Ba\x80") == 0 ? 0 : 1) << t;
  }
  // Too little room: nothing written, refused.
  std::string enc = scrambled("hello");
  char out[3];
  int n = sizeof out;
  EXPECT_EQ(decodeString(enc.data(), int(enc.size()), out, &n), 1);
  EXPECT_EQ(n, 0);
  n = 4;
  char small[4];
  EXPECT_EQ(encodeString("hello", 5, small, &n), 0);
  EXPECT_EQ(n, 0);
  n = 10;
  EXPECT_EQ(encodeString(nullptr, 5, small, &n), 0);
  EXPECT_EQ(n, 0);
}

TEST(ScriptEncoding, ChunksDecodeAsTheWholeText) {
  const std::string plain = "set a 1\r\nset b {two words}\r\nset c \"x\"";
  const std::string enc = scrambled(plain);
  EXPECT_EQ(convert(enc, {}), plain);
  for (size_t k = 1; k < enc.size(); ++k) EXPECT_EQ(convert(enc, {k}), plain) << "split at " << k;
  for (size_t k = 1; k + 1 < enc.size(); k += 3) EXPECT_EQ(convert(enc, {k, k + 1}), plain) << "splits at " << k;
  // One character at a time into a small destination, as the channel's
  // first read does.
  EXPECT_EQ(convert(enc, {}, 3, 1), plain);
  std::vector<size_t> bytewise;
  for (size_t k = 1; k < enc.size(); ++k) bytewise.push_back(k);
  EXPECT_EQ(convert(enc, bytewise, 8), plain);
  // Plain text passes through, also cut inside a UTF-8 character.
  const std::string utf = "set s \"Gr\xc3\xbc\xc3\x9f""e \xe2\x9c\x93\"";
  for (size_t k = 1; k < utf.size(); ++k) EXPECT_EQ(convert(utf, {k}), utf) << "split at " << k;
}

TEST(ScriptEncoding, DamagedPairsBecomeQuestionMarksAndAreReportedOnce) {
  vxtest::host().shown.clear();
  std::string enc = scrambled("ab") + "Zz`~`~" + scrambled("c").substr(2);
  EXPECT_EQ(convert(enc, {}), "ab??c");
  EXPECT_EQ(vxtest::host().shown.size(), 1u);
  EXPECT_TRUE(vxtest::host().saw(u"Failed in decoding shape file"));
  // An odd byte at the very end.
  EXPECT_EQ(convert(scrambled("ab") + "B", {}), "ab?");
}

TEST(ScriptEncoding, FilesReadThroughTclChannels) {
  vxtest::host().shown.clear();
  // Scrambled: three lines, the last without a line end.
  const std::string script = "set s one\r\nappend s \" two\"\r\nappend s \" three\"";
  EXPECT_EQ(eval_file(temp_file("three.tcl", scrambled(script)), SCRIPT_ENCODING_NAME), "one two three");
  // A line far longer than one channel buffer.
  std::string long_line = "set s \"" + std::string(10000, 'x') + "\"\r\n";
  EXPECT_EQ(eval_file(temp_file("long.tcl", scrambled(long_line)), SCRIPT_ENCODING_NAME), std::string(10000, 'x'));
  // Plain text, non-ASCII included, reads as Tcl's UTF-8 reads it.
  const std::string plain = "set s \"Gr\xc3\xbc\xc3\x9f""e \xe2\x9c\x93 \\u00e9\"\n";
  std::string path = temp_file("plain.tcl", plain);
  EXPECT_EQ(eval_file(path, SCRIPT_ENCODING_NAME), eval_file(path, "utf-8"));
  EXPECT_EQ(eval_file(path, SCRIPT_ENCODING_NAME), "Gr\xc3\xbc\xc3\x9f""e \xe2\x9c\x93 \xc3\xa9");
  // Damaged files end in an error or a value, never in a crash.
  std::string markers;
  for (int i = 0; i < 5000; ++i) markers += "`~";
  eval_file(temp_file("markers.tcl", markers + "\r\n" + scrambled("set s 1")), SCRIPT_ENCODING_NAME);
  eval_file(temp_file("garbage.tcl", "`~" + std::string(9000, 'Z')), SCRIPT_ENCODING_NAME);
  EXPECT_TRUE(vxtest::host().saw(u"Failed in decoding shape file"));
  EXPECT_STREQ(Tcl_GetEncodingName(nullptr), "utf-8");
}

TEST(EntryTable, IsFilledOnceWithTheTclFunctions) {
  int v1 = 0, v2 = 0;
  auto* t1 = static_cast<TclTableEntry*>(tclInitDynamicDll(&v1));
  TclTableEntry first = t1[scriptbind::TS_Tcl_VarTraceInfo];
  auto* t2 = static_cast<TclTableEntry*>(tclInitDynamicDll(&v2));
  EXPECT_EQ(t1, t2);
  EXPECT_EQ(v1, 1000);
  EXPECT_EQ(v2, 1000);
  EXPECT_EQ(t2[0], first);
  EXPECT_EQ(reinterpret_cast<void*>(t1[scriptbind::TS_Tcl_CreateInterp]), reinterpret_cast<void*>(&Tcl_CreateInterp));
  EXPECT_EQ(reinterpret_cast<void*>(t1[scriptbind::TS_Tcl_StaticPackage]), reinterpret_cast<void*>(&Tcl_StaticPackage));
  int empty = 0;
  for (int i = 0; i < TCL_TABLE_SLOTS - 1; ++i) empty += t1[i] == nullptr;
  EXPECT_EQ(empty, 5);
  EXPECT_EQ(t1[54], nullptr);
  EXPECT_NE(t1[scriptbind::TS_Tcl_Main], nullptr);
  // The last slot frees a block from basekit's allocator.
  auto release = reinterpret_cast<void (*)(void*)>(t1[TCL_TABLE_SLOTS - 1]);
  release(utl_malloc(32));
  // The host binds the same table through the module loader.
  EXPECT_EQ(scriptbind::bound_table(), t1);
}
