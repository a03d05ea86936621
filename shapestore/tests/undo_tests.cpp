// The undo journal: entries and steps across create, delete and squeeze, its
// growth, and entry numbers outside the journal.
#include "fixture.h"

using Undo = StoreTest;
using Journal = std::vector<std::pair<int, int>>;

TEST_F(Undo, StepsAcrossCreateAndDelete) {
  n_datapt1(0, 0, 1);           // the first entry always has step 1
  n_datapt1(1, 0, -1);          // records nothing
  n_new_kodadd(1);
  n_datapt1(2, 0, n_new_kodadd(0)); // opens a step
  n_datapt1(3, 0, n_new_kodadd(0)); // joins it
  n_datapt1(4, 0, 0);
  n_delent1(1, 1);
  n_delent1(0, 0);
  EXPECT_EQ(journal(), (Journal{{1, 1}, {3, 2}, {4, 2}, {5, 2}, {2, 3}, {1, 3}}));
  int count, now;
  n_get_undo_ptrs(&count, &now);
  EXPECT_EQ(count, 6);
  EXPECT_EQ(now, 6);
  EXPECT_EQ(n_set_kunow(4), 4);
  n_get_undo_ptrs(&count, &now);
  EXPECT_EQ(now, 4);

  n_sqzgeo();
  EXPECT_TRUE(journal().empty());
  n_set_kuall(3);
  EXPECT_EQ(journal(), (Journal{{0, 0}, {0, 0}, {0, 0}})) << "a fresh journal holds nothing of the old one";
  n_inundog();
  n_datapt1(9, 9, 0);
  EXPECT_EQ(journal(), (Journal{{4, 1}})) << "after a squeeze the items are numbered afresh";
}

TEST_F(Undo, JournalGrowsBeyondItsFirstCapacity) {
  for (int k = 0; k < 1418; ++k) n_prundo(k % 2);
  EXPECT_EQ(n_get_kuloc(1418), 1);
  EXPECT_EQ(n_get_kuseq(1418), 1 + 709) << "709 odd increments after the first entry";
  n_set_kuall(2500);
  int count, now;
  n_get_undo_ptrs(&count, &now);
  EXPECT_EQ(count, 2500);
  EXPECT_EQ(n_set_kuloc(2500, 7), 2500);
  EXPECT_EQ(n_get_kuloc(2500), 7);
  EXPECT_EQ(n_set_kuseq(2500, 9), 2500);
  EXPECT_EQ(n_get_kuseq(2500), 9);
}

TEST_F(Undo, EntriesOutsideTheJournal) {
  n_prundo(1);
  for (int k : {0, -3, 1000000}) {
    SCOPED_TRACE(k);
    EXPECT_EQ(n_get_kuloc(k), -1);
    EXPECT_EQ(n_get_kuseq(k), 0);
    EXPECT_EQ(n_set_kuloc(k, 5), -1);
    EXPECT_EQ(n_set_kuseq(k, 5), -1);
  }
  free_undo();
  EXPECT_EQ(n_get_kuloc(1), -1) << "no journal at all";
  EXPECT_EQ(n_prundo(0), 1) << "recording creates the journal";
}

TEST_F(Undo, PendingIncrementIsExchanged) {
  EXPECT_EQ(n_new_kodadd(1), 0);
  EXPECT_EQ(n_new_kodadd(0), 1);
  EXPECT_EQ(n_new_kodadd(0), 0);
}
