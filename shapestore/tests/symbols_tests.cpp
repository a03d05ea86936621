// Symbol libraries: look-up, loading with its version gate, editing,
// round trips in both encodings and refusal of damaged files.
#include <filesystem>

#include "fixture.h"

namespace {

std::string symbols_path(const std::string& name) {
  return vxtest::u8(get_global_path(VXF_SYMBOLS)) + "/" + name;
}

GEOMETRY one_text_symbol(const std::u16string& text) {
  n_geomet_free();
  n_dataln1(0, 0, 10, 0, -1);
  n_data_part_text1(0, 1, 2, 0, 3, 0, 0, text.c_str(), -1);
  n_set_geo_limits(0, 0, 10, 3);
  GEOMETRY g{};
  copy_geo(&ss::cur(), &g);
  n_geomet_free();
  return g;
}

}  // namespace

class Symbols : public StoreTest {
 protected:
  void SetUp() override {
    StoreTest::SetUp();
    std::filesystem::create_directories(symbols_path(""));
    symbol_free(&lib());
    std::filesystem::remove(symbols_path("SYMBOLS.VXO"));
    std::filesystem::remove_all(symbols_path("SYMBOLS.VXm"));
  }
  void TearDown() override {
    symbol_free(&lib());
    StoreTest::TearDown();
  }
  // The record behind both look-ups, reached even while its file is missing.
  static GEOSYMLIB& lib() {
    static GEOSYMLIB* rec = nullptr;
    if (!rec) {
      vxtest::write_bytes(symbols_path("SYMBOLS.VXO"), "981210\r\n  0\r\n");
      rec = get_userdraw();
    }
    return *rec;
  }
  static void put(const std::string& text) { vxtest::write_bytes(symbols_path("SYMBOLS.VXO"), text); }
};

TEST_F(Symbols, MissingLibraryGivesNoRecord) {
  EXPECT_EQ(get_userdraw(), nullptr);
  EXPECT_EQ(get_symbols(1), nullptr);
  put("981210\r\n  0\r\n");
  EXPECT_EQ(get_symbols(1), &lib());
}

TEST_F(Symbols, EditingAnEmptyLibrary) {
  put("981210\r\n  0\r\n");
  GEOSYMLIB* l = get_userdraw();
  ASSERT_TRUE(l);
  EXPECT_EQ(get_symbols_number(l), 0);
  EXPECT_EQ(get_symb_geo(0, l), nullptr) << "an empty library has no symbol";

  GEOMETRY a = one_text_symbol(u"a"), b = one_text_symbol(u"b"), c = one_text_symbol(u"c");
  add_geo(&a, 5, l);
  EXPECT_EQ(l->count, 1);
  EXPECT_EQ(l->symbols[0].NumReg, 1) << "the serial goes from 0 to 1";
  add_geo(&b, 64, l); // 64 means position 0: after the first symbol
  add_geo(&c, -1, l); // before the first
  ASSERT_EQ(l->count, 3);
  auto text0 = [](GEOMETRY* g) { return std::u16string(g->items[1].str); };
  EXPECT_EQ(text0(get_symb_geo(0, l)), u"c");
  EXPECT_EQ(text0(get_symb_geo(1, l)), u"a");
  EXPECT_EQ(text0(get_symb_geo(2, l)), u"b");
  EXPECT_EQ(text0(get_symb_geo(64, l)), u"c") << "index 64 is symbol 0";
  EXPECT_EQ(text0(get_symb_geo(9, l)), u"c") << "beyond the last is symbol 0";
  EXPECT_EQ(get_symb_geo(65, l)->NumReg, 1);

  EXPECT_EQ(del_geo(3, l), 0);
  EXPECT_EQ(del_geo(65, l), 1);
  EXPECT_EQ(text0(get_symb_geo(1, l)), u"b");
  EXPECT_EQ(get_symbols_number(l), 2);
  for (GEOMETRY* g : {&a, &b, &c}) geo_free(g);
}

TEST_F(Symbols, RoundTripInBothEncodings) {
  for (int plain : {0, 1}) {
    SCOPED_TRACE(plain);
    set_UserInt(55, plain);
    put("981210\r\n  0\r\n");
    symbol_free(&lib());
    GEOSYMLIB* l = get_userdraw();
    GEOMETRY a = one_text_symbol(u"\u00d8resund \u0416"), b = one_text_symbol(u"\u00e7a va");
    add_geo(&a, 0, l);
    add_geo(&b, 0, l);
    ASSERT_EQ(write_symbols(l), 1);
    std::string bytes = vxtest::read_bytes(symbols_path("SYMBOLS.VXO"));
    EXPECT_EQ(bytes.substr(0, 2) == "\xFF\xFE", plain == 0);
    EXPECT_FALSE(std::filesystem::exists(symbols_path("SYMBOLS.VXm")));

    symbol_free(l);
    EXPECT_EQ(l->count, -1);
    ASSERT_EQ(get_symbols_number(l), 2);
    EXPECT_EQ(std::u16string(get_symb_geo(0, l)->items[1].str), u"\u00d8resund \u0416");
    EXPECT_EQ(std::u16string(get_symb_geo(1, l)->items[1].str), u"\u00e7a va");
    EXPECT_EQ(get_symb_geo(1, l)->xmax, 10);
    geo_free(&a);
    geo_free(&b);
  }
}

TEST_F(Symbols, WritingGoesThroughATemporaryName) {
  put("981210\r\n  0\r\n");
  GEOSYMLIB* l = get_userdraw();
  GEOMETRY a = one_text_symbol(u"x");
  add_geo(&a, 0, l);
  // A folder in the way of the temporary file shows its name.
  std::filesystem::create_directories(symbols_path("SYMBOLS.VXm") + "/x");
  EXPECT_EQ(write_symbols(l), 0);
  EXPECT_TRUE(vxtest::host().saw(u"SYMBOLS.VXm"));
  EXPECT_EQ(vxtest::read_bytes(symbols_path("SYMBOLS.VXO")), "981210\r\n  0\r\n") << "the library is untouched";
  geo_free(&a);
}

TEST_F(Symbols, EditingKeepsTheSymbolsOfTheFile) {
  put("981210\r\n  0\r\n");
  GEOSYMLIB* l = get_userdraw();
  GEOMETRY a = one_text_symbol(u"first");
  add_geo(&a, 0, l);
  ASSERT_EQ(write_symbols(l), 1);
  symbol_free(l);
  EXPECT_EQ(write_symbols(l), 0) << "a library that is not loaded is not written";
  add_geo(&a, 0, l); // loads the file first
  ASSERT_EQ(l->count, 2);
  EXPECT_EQ(std::u16string(l->symbols[0].items[1].str), u"first");
  geo_free(&a);
}

TEST_F(Symbols, DamagedAndNewerFiles) {
  struct Case {
    const char* what;
    std::string text;
    int number;       // get_symbols_number
    const char* shown; // a fragment of the message shown, or ""
  };
  const std::string block = "\t1 0 0 1 1 0 1\r\n\t\t1 15 4 0 0\r\n\t\t\t1\t2\r\n";
  const Case cases[] = {
      {"no count line", "981210\r\n", -1, "error in SYMBOLS"},
      {"block missing", "981210\r\n  2\r\n" + block, -1, "error in SYMBOLS"},
      {"damaged block", "981210\r\n  1\r\n\t1 0 0 1 1 0 1\r\n\t\t1 15\r\n", -1, "error in SYMBOLS"},
      {"count beyond a million", "981210\r\n  2000000\r\n" + block, -1, "error in SYMBOLS"},
      {"newer version is read", "991231\r\n  1\r\n" + block, 1, "newer version"},
      {"old layout date", "942606\r\n  1\r\n" + block, 1, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    vxtest::host().shown.clear();
    put(c.text);
    symbol_free(&lib());
    EXPECT_EQ(get_symbols_number(&lib()), c.number);
    if (*c.shown) EXPECT_TRUE(vxtest::host().saw(bk::from_utf8(c.shown)));
    else EXPECT_TRUE(vxtest::host().shown.empty());
    if (c.number < 0) {
      EXPECT_EQ(lib().count, 0);
      EXPECT_EQ(get_symb_geo(0, &lib()), nullptr);
    }
  }
}

TEST(SymbolSeeds, ANewWorkspaceHasTheShippedLeadShapesAndNoSymbols) {
  // Making the workspace ready seeds the libraries that are missing: the
  // program's lead shapes, an empty user library.
  std::filesystem::remove(symbols_path("SYMBOLS.VXO"));
  ASSERT_EQ(bk_init_workspace(), 1);
  GEOSYMLIB* leads = get_leadsdraw();
  GEOSYMLIB* user = get_userdraw();
  ASSERT_NE(leads, nullptr);
  ASSERT_NE(user, nullptr);
  symbol_free(leads);
  symbol_free(user);
  EXPECT_EQ(get_symbols_number(leads), 4);
  EXPECT_EQ(get_symbols_number(user), 0);
}
