// The Leads dialog as the module runs it (the screen's dialog replaced by a
// script of live changes and OK or Cancel), the DXF Layers dialog's choice
// and the reset of the module's dialogs.
#include <functional>

#include "gec_fixture.h"
#include "gecleads.h"
#include "gecnc.h"

using namespace gectest;

namespace {

// What the stand-in dialog does between opening and closing.
std::function<int(KrnLeadsDialog*)> g_user;
KrnLeadsDialog g_opened{};

int scripted(KrnLeadsDialog* d) {
  g_opened = *d;
  return g_user ? g_user(d) : 0;
}

void choose(KrnLeadsDialog* d, int control, int sel) {
  (control == 2908 ? d->in_sel : d->out_sel) = sel;
  d->changed(d, control);
}

void type(wchar16* field, const std::u16string& text) {
  std::copy(text.begin(), text.end(), field);
  field[text.size()] = 0;
}

class Leads : public GecTest {
 protected:
  void SetUp() override {
    GecTest::SetUp();
    krn_set_leads_dialog(scripted);
    g_user = nullptr;
    g_opened = KrnLeadsDialog{};
  }
  void TearDown() override {
    krn_set_leads_dialog(nullptr);
    krn_set_layers_dialog(nullptr);
    g_user = nullptr;
    gec_reset_dialogs();
    GecTest::TearDown();
  }
  static gec::LeadValues now() {
    gec::LeadValues v;
    Get_Cec_Pre_Attr(&v.in_kind, &v.in_len, &v.out_kind, &v.out_len);
    return v;
  }
};

TEST_F(Leads, FirstOpeningShowsTheUserSettingsInTheDisplayUnit) {
  set_UserInt(31, 3);
  set_UserInt(32, 2);
  set_UserReal(76, 2.54f);
  set_UserReal(77, 5);
  set_UserMilim(0);
  EXPECT_EQ(gec::leads_dialog(), 0) << "Cancel";
  EXPECT_EQ(g_opened.in_sel, 2);
  EXPECT_EQ(g_opened.out_sel, 2);
  EXPECT_EQ(std::u16string(g_opened.in_len), u"0.1000");
  EXPECT_EQ(std::u16string(g_opened.out_len), u"0.1969");

  // A lead-out of kind 5 shows the lead-in as kind 5 too; none shows no length.
  struct Case {
    int in, out;
    int in_sel, out_sel;
    const char16_t* out_len;
  } cases[] = {{2, 5, 4, 5, u"5.0000"}, {2, 0, 1, 0, u"0.0000"}};
  set_UserMilim(1);
  for (const Case& c : cases) {
    gec_reset_dialogs();
    set_UserInt(31, c.in);
    set_UserInt(32, c.out);
    gec::leads_dialog();
    EXPECT_EQ(g_opened.in_sel, c.in_sel) << c.in << "/" << c.out;
    EXPECT_EQ(g_opened.out_sel, c.out_sel) << c.in << "/" << c.out;
    EXPECT_EQ(std::u16string(g_opened.out_len), c.out_len) << c.in << "/" << c.out;
  }
}

TEST_F(Leads, AKindChosenIsInForceAtOnceAndOkCommitsTheLengths) {
  leads(1, 3, 2, 4);
  g_user = [](KrnLeadsDialog* d) {
    choose(d, 2908, 3);
    EXPECT_EQ(now().in_kind, 4) << "the lead-in kind is in force while the dialog is open";
    choose(d, 2909, 0);
    EXPECT_EQ(std::u16string(d->out_len), u"0.0000") << "no lead-out: no length";
    EXPECT_EQ(now().out_kind, 0);
    EXPECT_EQ(now().out_len, 0);
    return 0;  // Cancel
  };
  EXPECT_EQ(gec::leads_dialog(), 0);
  EXPECT_EQ(now().in_kind, 4) << "Cancel keeps what was chosen";
  EXPECT_EQ(now().out_kind, 0);

  // The dialog opens with the committed values, not the live ones.
  g_user = [](KrnLeadsDialog* d) {
    type(d->in_len, u"0.2");
    type(d->out_len, u"0.5");
    choose(d, 2909, 3);
    return d->accept(d);
  };
  set_UserMilim(0);
  EXPECT_EQ(gec::leads_dialog(), 1);
  set_UserMilim(1);
  EXPECT_EQ(g_opened.in_sel, 0);
  EXPECT_EQ(g_opened.out_sel, 2);
  const gec::LeadValues v = now();
  EXPECT_EQ(v.in_kind, 1) << "OK takes the kinds the dialog shows";
  EXPECT_EQ(v.out_kind, 3);
  EXPECT_NEAR(v.in_len, 5.08, 1e-3) << "inches back to millimetres";
  EXPECT_NEAR(v.out_len, 12.7, 1e-3);
  EXPECT_EQ(get_mode_cut(), 1);
}

// Kind 5 is one lead on both sides: a lead-out of kind 5 takes the lead-in
// with it; a lone lead-in of kind 5 is refused with 1858 and the leads stay
// as they were, the live change included.
TEST_F(Leads, ALoneKindFiveIsRefusedAndChangesNothing) {
  struct Case {
    int in_sel, out_sel;
    int committed;
  } cases[] = {{4, 1, 0}, {4, 0, 0}, {0, 5, 1}, {4, 5, 1}};
  for (const Case& c : cases) {
    leads(2, 3, 1, 4);
    vxtest::host().shown.clear();
    static Case cur;
    cur = c;
    g_user = [](KrnLeadsDialog* d) {
      choose(d, 2908, cur.in_sel);
      choose(d, 2909, cur.out_sel);
      return 1;
    };
    EXPECT_EQ(gec::leads_dialog(), c.committed) << c.in_sel << "/" << c.out_sel;
    EXPECT_EQ(shown(1858), 1 - c.committed) << c.in_sel << "/" << c.out_sel;
    const gec::LeadValues v = now();
    EXPECT_EQ(v.in_kind, c.committed ? 5 : 2) << c.in_sel << "/" << c.out_sel;
    EXPECT_EQ(v.out_kind, c.committed ? 5 : 1) << c.in_sel << "/" << c.out_sel;
  }
}

TEST_F(Leads, ALengthThatIsNoNumberKeepsTheDialogOpen) {
  leads(1, 3, 1, 4);
  g_user = [](KrnLeadsDialog* d) {
    type(d->in_len, u"3,5");
    EXPECT_EQ(d->accept(d), 1) << "a comma is the decimal point";
    type(d->out_len, u"abc");
    EXPECT_EQ(d->accept(d), 0);
    EXPECT_EQ(vxtest::host().shown.size(), 1u) << "the user is told which field";
    choose(d, 2909, 0);
    EXPECT_EQ(d->accept(d), 1) << "no lead-out: its length is not read";
    return 1;
  };
  EXPECT_EQ(gec::leads_dialog(), 1);
  EXPECT_NEAR(now().in_len, 3.5, 1e-4);
  EXPECT_EQ(now().out_kind, 0);
}

TEST_F(Leads, ResetForgetsTheDialogsChoices) {
  set_UserInt(31, 2);
  set_UserReal(76, 7);
  leads(4, 1, 4, 1);
  gec::nc_target().dest = 3;
  gec::nc_target().folder = u"/tmp/x";
  gec::layer_names() = {u"CUT", u"MARK"};
  krn_set_layers_dialog([](KrnLayersDialog* d) {
    EXPECT_EQ(d->count, 2);
    d->index = 1;
    return 1;
  });
  EXPECT_EQ(gec::layers_dialog(), 1);
  EXPECT_EQ(gec::layer_index(), 1);
  EXPECT_EQ(gec::layer_name(), u"MARK");

  gec_reset_dialogs();
  EXPECT_EQ(now().in_kind, 2) << "the user settings again";
  EXPECT_NEAR(now().in_len, 7, 1e-4);
  EXPECT_EQ(gec::nc_target().dest, 1);
  EXPECT_TRUE(gec::nc_target().folder.empty());
  EXPECT_EQ(gec::layer_index(), 0);
  EXPECT_TRUE(gec::layer_name().empty());

  // An empty list chooses nothing.
  gec::layer_names().clear();
  krn_set_layers_dialog([](KrnLayersDialog* d) { return d->index = 0, 1; });
  EXPECT_EQ(gec::layers_dialog(), 0);
}

}  // namespace
