// An order file of the older layout written by hand, line by line, for the
// reader's tests and the fuzz seeds: two parts (one with an arc, a hole, a
// little hole and a drawing), three placements (one of a group), a group, a
// plate, a drive outline, order geometry, leads, the machine block and a
// cutting list with a lead-in, a section, a lead-out, a head block and a
// macro. The lines that depend on the version follow its gates.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "basekit.h"
#include "cutlist.h"

namespace oldfix {

struct OldFile {
  std::vector<std::u16string> lines;
  std::map<std::string, size_t> at;  // named lines (index into lines)

  void add(const std::u16string& l, const char* name = nullptr) {
    if (name) at[name] = lines.size();
    lines.push_back(l);
  }
  std::u16string text() const {
    std::u16string t;
    for (const auto& l : lines) t += l + u"\r\n";
    return t;
  }
};

inline std::u16string num(double v) { return bk::format("%.9g", v); }
inline std::u16string ints(std::initializer_list<long> v, const char* lead = " ") {
  std::u16string t = bk::from_utf8(lead);
  bool first = true;
  for (long x : v) {
    if (!first) t += u"\t";
    t += bk::format("%ld", x);
    first = false;
  }
  return t;
}
inline std::u16string reals(std::initializer_list<double> v, const char* lead = " ") {
  std::u16string t = bk::from_utf8(lead);
  bool first = true;
  for (double x : v) {
    if (!first) t += u"\t";
    t += num(x);
    first = false;
  }
  return t;
}

// The cutting list of the file: records (x, y), text lines in a macro.
struct CutLine {
  float x, y;
  const char16_t* text;  // non-null: a macro text line
};

inline std::vector<CutLine> cut_lines(long v) {
  std::vector<CutLine> c = {
      {0, 0, nullptr},      {CUT23, 13, nullptr}, {0, 0, nullptr},      {0, 0, nullptr},  {0, 0, nullptr},
      {0, 0, nullptr},      {0, 0, nullptr},      {CUT23, 14, nullptr}, {CUT23, 2, nullptr},
      // lead-in: (kind, 2 values), one parameter record, direction, path
      {CUT23, 7, nullptr},  {2, 2, nullptr},      {5, 0.5f, nullptr},   {1, 0, nullptr},  {5, 5, nullptr},
      {10, 10, nullptr},
      // the part's contour: one head entry, method and direction, path with an arc
      {CUT23, 5, nullptr},  {1, 0, nullptr},      {v < 19971030 ? 7.0f : 1.0f, 1, nullptr},
      {10, 10, nullptr},    {20, 10, nullptr},    {FLARC, 0, nullptr},  {5, -1, nullptr}, {20, 15, nullptr},
      {20, 20, nullptr},
      // lead-out, closed by 9
      {CUT23, 8, nullptr},  {2, 2, nullptr},      {3, 0.5f, nullptr},   {0, 1, nullptr},  {20, 25, nullptr},
      {CUT23, 9, nullptr},
      // head block, then a point
      {CUT23, 17, nullptr}, {2, 500, nullptr},    {0, 0, nullptr},      {CUT23, 18, nullptr},
      {30.125f, 40.5f, nullptr},
      // macro 3 with one head entry, its point, ten texts and its end
      {CUT23, 21, nullptr}, {3, 1, nullptr},      {1, 0, nullptr},      {55.5f, 66.25f, nullptr},
      {0, 0, u"X1f"},       {0, 0, u"-f"},        {0, 0, u"Ff"},        {0, 0, u"G12f"},  {0, 0, u"Hf"},
      {0, 0, u"If"},        {0, 0, u"Jf"},        {0, 0, u"Kf"},        {0, 0, u"ABCDEFGHf"},
      {0, 0, u"Zf"},        {CUT23, 22, nullptr}, {CUT23, 1, nullptr}};
  return c;
}

// The records the reader makes of the file's cutting list (texts as text
// records are compared by the caller through cut_get_ct_text).
inline std::vector<RealPoint> expected_cut_records(long v) {
  std::vector<RealPoint> r;
  for (const CutLine& c : cut_lines(v)) {
    if (c.text) continue;
    r.push_back(RealPoint{c.x, c.y});
  }
  // A contour record of the files before 19971030 gets method 1.
  for (size_t i = 0; i + 2 < r.size(); ++i)
    if (r[i].x == CUT23 && r[i].y == 5) r[i + 2].x = 1;
  return r;
}

// An old-layout item line block of kind 11 (little hole), 5 (cut path) and
// 10 (part name text).
inline void add_part1_items(OldFile& f) {
  f.add(u"11 1 3 0 1", "item1");
  f.add(u"70 25");
  f.add(u"4.5 0");
  f.add(u"5 1 3 1 4");
  f.add(u"0 0");
  f.add(u"0 0");
  f.add(u"5 5");
  f.add(u"15 5");
  f.add(u"10 2 5 2 1");
  f.add(u"8 7 0");
  f.add(u"10 10");
  f.add(u"0.5 3.25");
  f.add(u"FLANGE1");
}

// The whole file of version v.
inline OldFile older_file(long v) {
  OldFile f;
  f.add(bk::format("%ld", v), "version");
  f.add(u" 1");
  f.add(u"VEXO ORDER");
  f.add(u"Header");
  f.add(u"12/05/98", "date");
  f.add(u"10:11:12");
  f.add(u"S355 STEEL", "material");
  f.add(reals({12.5, 1.5, 2.25}));
  f.add(reals({3.125, 4, 5.5}));
  f.add(reals({6, 7.75}));
  f.add(reals({1234.5, 678.25}));
  f.add(ints({42, 2, 1}), "parts");
  f.add(u"Unique parts");
  // part 1
  f.add(u"FLANGE", "part1");
  f.add(u"DRW-1");
  f.add(u"ASM-7");
  f.add(u"FLANGE.mod");
  f.add(u" 19980512");
  f.add(u"ID-0001");
  f.add(ints({1, 2}));
  f.add(ints({8, 3}));
  f.add(reals({60.5, 100, 50}));
  f.add(reals({4321.5, 12.5, 0.25}));
  if (v >= 19971030) f.add(ints({1, 2, 0}), "grain");
  // part 2
  f.add(u"PLATE");
  f.add(u"DRW-2");
  f.add(u"ASM-8");
  f.add(u"PLATE.mod");
  f.add(u" 19980601");
  f.add(u"ID-0002");
  f.add(ints({1, 1}));
  f.add(ints({4, 4}));
  f.add(reals({28.5, 40, 40}));
  f.add(reals({1600, 0, 0}));
  if (v >= 19971030) f.add(ints({0, 1, 0}));
  f.add(u"Nested parts");
  f.add(u" 3", "placements");
  f.add(ints({2, 1}));
  f.add(ints({5, 6}));
  f.add(ints({3, 4}));
  f.add(reals({0.25, 0.5}));
  auto place = [&](long locin, long locgin, long mirin, double a, double x, double y) {
    f.add(ints({locin, locgin, 0}));
    f.add(ints({3, 2, mirin}));
    if (v >= 19971030)
      f.add(ints({0, 1, 1}), "placement3");
    else
      f.add(ints({0, 1}), "placement3");
    f.add(reals({a, x, y}));
  };
  place(1, 0, 1, 1.57079637, 100.25, 200.5);
  place(2, 0, 0, 0, 500, 600);
  place(0, 1, 0, 3.14159274, 900, 100);
  f.add(u"Groups");
  f.add(u" 1", "groups");
  f.add(reals({75.5, 3200.25}));
  f.add(u" 5", "group_points");
  for (auto p : {std::pair{0, 0}, {80, 0}, {80, 40}, {0, 40}, {0, 0}}) f.add(reals({double(p.first), double(p.second)}));
  f.add(u" 2");
  f.add(ints({2, 0, 0}));
  f.add(reals({0, 0, 0}));
  f.add(ints({2, 1, 0}));
  f.add(reals({40, 0, 0.5}));

  // part B
  f.add(u"Geometry");
  f.add(u"FLANGE");
  f.add(ints({2, 3}), "contours");
  f.add(u" 8", "contour_points");
  for (auto p : {std::pair<double, double>{0, 0}, {100, 0}, {100, 50}, {FLARC, 0}, {50, 1}, {50, 50}, {0, 50}, {0, 0}})
    f.add(reals({p.first, p.second}));
  f.add(u" 5");
  for (auto p : {std::pair{20, 10}, {30, 10}, {30, 20}, {20, 20}, {20, 10}}) f.add(reals({double(p.first), double(p.second)}));
  add_part1_items(f);
  f.add(u"");  // an empty title line is followed by the real one
  f.add(u"PLATE");
  f.add(ints({1, 0}));
  f.add(u" 5");
  for (auto p : {std::pair{0, 0}, {40, 0}, {40, 40}, {0, 40}, {0, 0}}) f.add(reals({double(p.first), double(p.second)}));
  f.add(u"Plate");
  f.add(u"Format 3000x1500");
  f.add(u" 3");
  f.add(reals({3000, 1500, 4500000}));
  f.add(u"Plate outline");
  f.add(u" 5", "plate_points");
  for (auto p : {std::pair{0, 0}, {3000, 0}, {3000, 1500}, {0, 1500}, {0, 0}})
    f.add(reals({double(p.first), double(p.second)}));
  f.add(u"Drive");
  f.add(reals({2.5, 99.5}));
  f.add(ints({1, 2, 4}), "drive");
  for (auto p : {std::pair{0, 0}, {12, 0}, {12, 6}, {0, 0}}) f.add(reals({double(p.first), double(p.second)}));
  f.add(u"Order geometry");
  f.add(u" 2", "ordgeo");
  f.add(u"15 1 3 0 2");
  f.add(u"0 0");
  f.add(u"2000 1");
  f.add(u"18 2 5 1 1");
  f.add(u"7 6 0");
  f.add(u"50 60");
  f.add(u"0.5 3.25");
  f.add(u"JOB 17");
  f.add(u"Heads");
  f.add(ints({2, 1}), "heads");
  f.add(reals({0.785398185}));
  if (v >= 19960901) f.add(u"0.5\t750\t", "pnshead");
  f.add(u"Leads");
  f.add(ints({0, 0}));
  if (v >= 19971008) {
    f.add(u"4 5 2.5 0.125 ", "leads");
    f.add(u"2 2 0.75 3 45 1");
    f.add(u"3 4 2 0.125 ");
    f.add(u"2 1 0.75 3 45 -1");
    f.add(u"2 1001.5 500.75 0.125 ");
    f.add(u"2 0 0.75 3 45 -1");
    f.add(u"5 6 3 0.125 ");
    f.add(u"2 3 0.75 3 45 0");
  } else {
    // four lead-in rows, two lead-out rows
    f.add(ints({4, 2}), "leads");
    f.add(u"1 0.5 0.25 2");
    f.add(u"7 3.5 0.125 4");
    f.add(u"2 1 0.5 3");
    f.add(u"3 1.5 0.75 5");
    f.add(u"2.5 0.75 3 45 2");
    f.add(u"4 1 2 30 3");
  }
  if (v < 19990910)
    f.add(ints({3, 2}), "machine_type");
  else
    f.add(u"PLASMA-2", "machine_type");
  f.add(u"1 0.5");
  f.add(u"Machine");
  f.add(u"1 3 3 5 5", "machine");
  f.add(u" 7");
  f.add(u"Torch 1" + std::u16string(17, u' ') + u"first run", "machine_name");
  const std::vector<CutLine> cut = cut_lines(v);
  f.add(bk::format("%ld 0.125 2.5", long(cut.size())), "cut_count");
  // the lead table rows 2 (lead-in) and 4 + 1 (lead-out)
  f.add(u"2 1 9", "nbinout");
  bool first = true;
  for (const CutLine& c : cut) {
    if (c.text)
      f.add(c.text);
    else
      f.add(reals({double(c.x), double(c.y)}), first ? "cut_first" : nullptr);
    first = false;
  }
  f.add(u"6 1111.5 2.25 3.5 4.75 5", "distances");
  f.add(u"7 6.125 7");
  return f;
}

}  // namespace oldfix
