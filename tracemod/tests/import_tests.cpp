// The core's CAD import over the IGES reader, as the Import command uses it:
// the sample drawing seeded into the Cad Files folder, its items, the
// conversion into the current drawing, and the refusals.
#include "cadimport.h"
#include "gec_fixture.h"

using namespace gectest;

namespace {

using Import = GecTest;

TEST_F(Import, TheSeededBracketIsImportedIntoTheDrawing) {
  ASSERT_EQ(cadimport_registered(), 1);
  ASSERT_EQ(bk_init_workspace(), 1);
  const auto files = krn::cad_files();
  ASSERT_NE(std::find(files.begin(), files.end(), u"BRACKET.IGS"), files.end());
  const auto items = krn::cad_items(u"BRACKET.IGS");
  ASSERT_FALSE(items.empty());

  static int calls = 0;
  calls = 0;
  krn_set_import_dialog([](wchar16* file, int* item, int* drop) {
    ++calls;
    const std::u16string f = u"BRACKET.IGS";
    std::copy(f.begin(), f.end(), file);
    file[f.size()] = 0;
    *item = 0;
    *drop = 1;
    return 1;
  });
  EXPECT_EQ(GetImpFileDlg(), 1);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetGeocutFree(), 1);
  // Seven sides of the bracket and two holes.
  EXPECT_EQ(n_npgeo_a(), 9);
  int circles = 0;
  for (int i = 0; i < npgeo(); ++i) circles += gec::item_type(i) == gec::kCircle;
  EXPECT_EQ(circles, 2);

  // Cancelled: nothing imported.
  krn_set_import_dialog([](wchar16*, int*, int*) { return 0; });
  EXPECT_EQ(GetImpFileDlg(), 0);
  EXPECT_EQ(n_npgeo_a(), 9);
  krn_set_import_dialog(nullptr);
}

TEST_F(Import, NamesOutsideTheFolderAndMissingItemsAreRefused) {
  ASSERT_EQ(bk_init_workspace(), 1);
  ASSERT_EQ(cadimport_registered(), 1);
  EXPECT_EQ(krn_cad_import(u"../BRACKET.IGS", 0), 0);
  EXPECT_EQ(krn_cad_import(u"NOSUCH.IGS", 0), 0);
  EXPECT_EQ(krn_cad_import(u"BRACKET.IGS", 999), 0);
  EXPECT_EQ(shown(1842), 3);
  EXPECT_EQ(npgeo(), 0);
}

}  // namespace
