// The part save: the drawing merged into a model in a temporary Models
// folder and read back; thickness rules; refusals with their messages; the
// Save Part command; and the road from a drawn part to an order.
#include "geo_fixture.h"
#include "ordervalues.h"
#include "order.h"

using namespace geotest;

namespace {

// An outer contour 100 x 50 with a rounded corner (an arc) and a round hole.
void part_drawing() {
  // Five items run end to end from (0, 0) back to (0, 0), the arc about (90, 10) joining (90, 0)
  // to (100, 10). With the hole that makes six items, the number a later test expects to find
  // live, so a change here must be carried over there.
  n_dataln1(0, 0, 90, 0, 1);
  n_dataar1(10, 1, 90, 10, 90, 0, 100, 10, 0);
  n_dataln1(100, 10, 100, 50, 0);
  n_dataln1(100, 50, 0, 50, 0);
  n_dataln1(0, 50, 0, 0, 0);
  // Start and end are the same point, (38, 25), which makes the arc a full circle of radius 8
  // about (30, 25).
  n_dataar1(8, 0, 30, 25, 38, 25, 38, 25, 1);
}

// The save takes its data from the shared save state, not from arguments, so each call here
// overwrites what the test before it left. The open mode is reset as well: a test that wants
// another mode must set it after this call.
void set_part(const std::u16string& name, double thickness, int quantity = 3) {
  SavePartState& s = drawmod::save_state();
  s.name = name;
  s.material = u"ST37";
  s.thickness = thickness;
  s.quantity = quantity;
  s.grain = 2;
  drawmod::fill_default_attributes(s.attrs);
  // Written after the defaults are filled in, so that the value read back from attribute 4 is this
  // one.
  s.attrs[4]->setAttrValue(u"me");
  s.open_mode = OPEN_INDICATE;
}

// Drops the model in memory and reads it again from its file, so the checks see what was really
// written. Null when the file can't be read or has no such part. The pointer belongs to the model
// just loaded: use it before the next call, which frees that model.
const ModelPart* saved(const std::u16string& model, const std::u16string& part) {
  model_free();
  if (n_rmodel(model.c_str(), APP_GEOMETRY) != 0) return nullptr;
  const int i = mod_part_number(part.c_str());
  return i >= 0 ? mod_part(i) : nullptr;
}

// Signed area, positive for a counter-clockwise contour. For the outer contour of part_drawing it
// is 100 x 50, less the 10 x 10 corner square, plus the quarter circle of radius 10: 5000 - 100 +
// 78.54, about 4978.5.
double area(const PartInternal* c) {
  return geo_clock(c->points().data(), c->getInternalSize());
}

}  // namespace

TEST_F(GeoTest, PartGoesIntoTheModelWithHoleArcsItemsAndAttributes) {
  enter();
  open_model(u"M1");
  part_drawing();
  text(40, 40, u"HELLO");
  const float mark[4] = {60, 20, 80, 20};
  n_data_geomark1(0, mark, 2, 1);
  set_part(u"P1", 10);
  int caller = 0;
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), 0);
  const ModelPart* p = saved(u"M1", u"P1");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getPartMaterial(), u"ST37");
  EXPECT_FLOAT_EQ(p->getPartThickness(), 10);
  EXPECT_EQ(p->getPartQuantity(), 3);
  EXPECT_EQ(p->getPartGrain(), 2);
  ASSERT_GE(p->getPartAttrNumber(), 6);
  EXPECT_EQ(p->getPartAttr(4)->getAttrValue(), u"me");
  ASSERT_EQ(p->getContourCount(), 2);
  // Outer first, counter-clockwise, with its arc; then the round hole (a
  // full circle has no sense of its own).
  EXPECT_NEAR(area(p->getContour(0)), 5000 - (100 - 25 * 3.14159265), 1);
  EXPECT_NEAR(std::fabs(area(p->getContour(1))), 3.14159265 * 64, 0.5);
  bool arc = false;
  // An arc is kept among the contour's points as a marker in the x of one entry, so finding one
  // marker shows that the corner was not broken into chords.
  for (const RealPoint& q : p->getContour(0)->points()) arc = arc || vx_is_arc_marker(q.x);
  EXPECT_TRUE(arc);
  ASSERT_EQ(p->getItemCount(), 2);
  int texts = 0, marks = 0;
  for (int k = 0; k < p->getItemCount(); ++k) {
    const ModelItem* it = p->getItem(k);
    if (it->isText()) {
      ++texts;
      EXPECT_EQ(it->text, u"HELLO");
    }
    if (it->kind == GK_MARK) ++marks;
  }
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(marks, 1);
  EXPECT_EQ(p->getPartBevel(), 0);
}

TEST_F(GeoTest, AnyAndNoThicknessAreBothSavedAsZero) {
  enter();
  open_model(u"M2");
  struct Case {
    double state;
    float saved;
  } table[] = {{0, 0}, {9999, 0}, {9999.9, 0}, {0.005, 0}, {12.5, 12.5}};
  int k = 0;
  for (const Case& c : table) {
    part_drawing();
    // Names run T0 to T4, so no row replaces the part of the row before it in the same model.
    const std::u16string name = u"T" + bk::from_utf8(std::to_string(k++));
    set_part(name, c.state);
    int caller = 0;
    ASSERT_EQ(save_part_in_model(0, 0, 0, &caller), 0);
    const ModelPart* p = saved(u"M2", name);
    ASSERT_TRUE(p);
    EXPECT_FLOAT_EQ(p->getPartThickness(), c.saved) << c.state;
    // The next row draws the part again; without this its contours would lie on top of the old
    // ones.
    n_geomet_free();
  }
  // Shown: 0 as "*", 9999 as the text of message 49; inches as the Part shows them.
  EXPECT_EQ(drawmod::thickness_text(0, 1, 0, "%10.3f"), u"*");
  EXPECT_EQ(drawmod::thickness_text(9999, 1, 0, "%10.3f"), std::u16string(GetVexoMessage(49)));
  // Padding and trailing zeros are dropped: "%10.3f" alone would give 10.000 with blanks before
  // it. In the next check 10 x 0.039369926 = 0.39369926, shown with four decimals.
  EXPECT_EQ(drawmod::thickness_text(10, 1, 0, "%10.3f"), u"10");
  EXPECT_EQ(drawmod::thickness_text(10, double(0.039369926f), 1e-6, "%10.4f"), u"0.3937");
}

TEST_F(GeoTest, TypedThicknessAndQuantityAreChecked) {
  double mm = -1;
  struct T {
    const char16_t* text;
    bool ok;
    double mm;
  } thick[] = {{u"*", true, 0}, {u"", true, 0}, {u"12.5", true, 12.5}, {u"12,5", true, 12.5}, {u"None", true, 9999},
               {u"ten", false, 0}, {u"-3", false, 0}, {u"3mm", false, 0}};
  for (const T& t : thick) {
    EXPECT_EQ(drawmod::read_thickness(t.text, 1, 0, &mm), t.ok) << vxtest::u8(t.text);
    // The value is compared for accepted text only; the 0 in a refused row is just a filler.
    if (t.ok) EXPECT_DOUBLE_EQ(mm, t.mm) << vxtest::u8(t.text);
  }
  int q = 0;
  struct Q {
    const char16_t* text;
    bool ok;
  } qty[] = {{u"3", true}, {u" 7 ", true}, {u"0", false}, {u"-1", false}, {u"two", false}, {u"1.5", false}, {u"", false}};
  // Accepted is a whole number of at least 1, with blanks around it allowed.
  for (const Q& t : qty) EXPECT_EQ(drawmod::read_quantity(t.text, &q), t.ok) << vxtest::u8(t.text);
  EXPECT_TRUE(drawmod::plain_text(u"PART 1"));
  EXPECT_FALSE(drawmod::plain_text(u"PART\t1"));
  EXPECT_FALSE(drawmod::plain_text(u"PART\n1"));
}

TEST_F(GeoTest, RefusedSavesAnswerMinusOneAndSaySo) {
  enter();
  part_drawing();
  int caller = 0;
  // No name; no model.
  set_part(u"", 10);
  // Shown messages pile up, so they are cleared before the step; otherwise one from an earlier
  // step could satisfy the check.
  host().shown.clear();
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), -1);
  EXPECT_TRUE(shown(1503));
  set_part(u"P1", 10);
  host().shown.clear();
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), -1);
  EXPECT_TRUE(shown(1502));
  // A name with a tab would break the model file.
  open_model(u"M3");
  set_part(u"P\t1", 10);
  host().shown.clear();
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), -1);
  EXPECT_TRUE(shown(1984));
  // An open line: refused in mode 0 (nothing saved), a mark in mode 1, a cut in mode 2.
  line(200, 0, 250, 0);
  set_part(u"P1", 10);
  host().shown.clear();
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), -1);
  EXPECT_TRUE(shown(1982));
  EXPECT_EQ(model_ndets(), 0);
  for (int mode : {1, 2}) {
    set_part(u"P1", 10);
    // Has to follow set_part, which puts the mode back to OPEN_INDICATE.
    drawmod::save_state().open_mode = mode;
    EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), 0);
    const ModelPart* p = mod_part(mod_part_number(u"P1"));
    ASSERT_TRUE(p);
    // Still one item in the second round: saving P1 again replaces the part, and the mark with it.
    ASSERT_EQ(p->getItemCount(), 1);
    EXPECT_EQ(p->getItem(0)->kind, mode == 1 ? GK_MARK : GK_CUT);
  }
  // A model file that cannot be written: -1 and a message; the file keeps
  // what it held.
  const std::string path = bk::path8(bk::global_name(u"M3.mod", VXF_MODELS));
  const std::string before = vxtest::read_bytes(path);
  set_part(u"P2", 10);
  // The open line is still in the drawing. Mode 2 accepts it, so the save gets as far as writing
  // the file.
  drawmod::save_state().open_mode = 2;
  host().shown.clear();
  bk_set_write_fault(0);
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), -1);
  // Switched off at once, so that the fault does not reach the saves further down.
  bk_set_write_fault(-1);
  EXPECT_TRUE(shown(1985));
  EXPECT_EQ(vxtest::read_bytes(path), before);
  // A drawing without a closed contour.
  n_geomet_free();
  line(0, 0, 10, 0);
  set_part(u"P3", 10);
  host().shown.clear();
  EXPECT_EQ(save_part_in_model(0, 0, 0, &caller), -1);
  EXPECT_TRUE(shown(1981));
}

TEST_F(GeoTest, AskedToClearTheDrawingAfterTheSave) {
  enter();
  open_model(u"M4");
  part_drawing();
  set_part(u"P1", 10);
  int caller = 0;
  // The second argument of the save turns the question on; 0 answers no and 1 yes. The no comes
  // first because the second save needs the same drawing.
  host().answers = {0};
  EXPECT_EQ(save_part_in_model(0, 1, 0, &caller), 0);
  EXPECT_EQ(live(), 6);
  wchar16 name[65];
  get_part_nameTB(name);
  EXPECT_EQ(std::u16string(name), u"P1");
  host().answers = {1};
  EXPECT_EQ(save_part_in_model(0, 1, 0, &caller), 0);
  EXPECT_EQ(live(), 0);
  EXPECT_EQ(caller, -1);
  get_part_nameTB(name);
  EXPECT_EQ(std::u16string(name), u"");
  EXPECT_EQ(model_ndets(), 1) << "saving the same name again replaces the part";
}

TEST_F(GeoTest, SavePartCommandNeedsDrawingModelAndName) {
  enter();
  static int runs = 0;
  // The runner is a lambda without captures, so its counter is static and must be set back by hand
  // if the test runs twice in one process.
  runs = 0;
  drawmod::set_save_part_runner([] {
    ++runs;
    return 1;
  });
  host().shown.clear();
  command(701);
  EXPECT_TRUE(shown(99609)) << "no drawing";
  part_drawing();
  command(701);
  EXPECT_TRUE(shown(99605)) << "no model";
  open_model(u"M5");
  host().shown.clear();
  command(2204);
  EXPECT_TRUE(shown(99608)) << "no part name";
  EXPECT_EQ(runs, 0);
  set_part_nameTB(u"BRACKET");
  drawmod::reset_save_part_data();
  // Filled in after the reset, since this runner only counts and leaves the save state alone.
  drawmod::save_state().name = u"BRACKET";
  drawmod::save_state().quantity = 2;
  host().answers = {0};
  // The key starts the same save as commands 701 and 2204.
  key('V');
  EXPECT_EQ(runs, 1);
  const ModelPart* p = saved(u"M5", u"BRACKET");
  ASSERT_TRUE(p);
  EXPECT_EQ(p->getContourCount(), 2);
}

TEST_F(GeoTest, RoadFromADrawnPartToAnOrder) {
  enter();
  open_model(u"ROAD");
  // The part as drawn: a rectangle with a round hole and a text.
  rectangle(0, 0, 120, 60);
  circle(40, 30, 10);
  text(70, 25, u"R1");
  set_part_nameTB(u"PLATE");
  static int runs = 0;
  // Stands in for the dialog: it fills the save state, taking the name from the tool bar, and
  // returns 1 for OK.
  drawmod::set_save_part_runner([] {
    ++runs;
    SavePartState& s = drawmod::save_state();
    wchar16 name[65];
    get_part_nameTB(name);
    s.name = name;
    s.material = u"ST37";
    s.thickness = 8;
    s.quantity = 4;
    return 1;
  });
  host().answers = {0};
  command(701);
  ASSERT_EQ(runs, 1);
  // Into an order: the unique part has both contours and the text.
  jobmod::OrderValues v = jobmod::order_defaults(u"ST37", 8);
  v.name = u"ROADORDER";
  ASSERT_TRUE(jobmod::make_new_order(v));
  const ModelPart* p = saved(u"ROAD", u"PLATE");
  ASSERT_TRUE(p);
  const int u = jobmod::add_model_part(*p, u"ROAD", 4);
  ASSERT_GE(u, 0);
  // add_model_part answers an index from 0, while ord_spart counts from 1.
  UPart* up = ord_spart(u + 1);
  ASSERT_TRUE(up);
  EXPECT_EQ(up->getUPartNinterns(), 2);
  bool has_text = false;
  for (int j = 0; j < up->getUPartNptm(); ++j)
    if (const GEOITEM* g = up->getUPartGeoItem(j); g && g->intgm == GK_TEXT && g->str && g->str[0] == u'R') has_text = true;
  EXPECT_TRUE(has_text);
  EXPECT_EQ(up->getUPartNumInOrder(), 4);
}
