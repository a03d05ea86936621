// The geocut file: a drawing with its geocut path and lead settings. Named
// files (".gec") and the work file "GEOCUT.VXO" live in the Geocut folder.
//
// Layout (lines end in CR LF; UTF-16LE after a byte-order mark, the work file
// plain when plain text files are chosen):
//   20030615                        version
//   1                               leads flag (a lead length above 0.01)
//    1     6.0000                   lead-in kind, length (mm)
//    3     4.0000                   lead-out kind (0 none), length (mm)
//   N                               records of the path
//   N lines "\t%12.7g\t%12.7g"      the cutting list, control records included
//   the geometry block of the drawing
// Files older than 20030615 have no leads lines.
//
// Everything is read into a local record first; the work in memory changes
// only when the whole file was read and checked.
#pragma once
#include <string>
#include <vector>

#include "basekit.h"
#include "gecstate.h"
#include "geoitem.h"

namespace gec {

constexpr long kGecVersion = 20030615;
// The longest name of a geocut file (units).
constexpr size_t kGecNameMax = 64;

struct GecRecord {
  long version = 0;
  int leads = 0;
  LeadValues lead;
  std::vector<RealPoint> pairs;
  GEOMETRY geo{};
  GecRecord() = default;
  GecRecord(const GecRecord&) = delete;
  GecRecord& operator=(const GecRecord&) = delete;
  ~GecRecord();
};

// Results of the readers.
enum { kGecRead = 0, kGecNotOpened = 1, kGecDamaged = 3 };

// Reads a whole geocut file from an open file. current gives the lead
// settings of files without leads lines. kGecRead, kGecNotOpened (no first
// line) or kGecDamaged.
int parse_geocut(BkFile* f, const LeadValues& current, GecRecord& out);

// The pair lines: count lines of "x<TAB>y". Control records other than 30,
// 31, 32 are dropped with the plain pairs that follow them; every control
// record has its (item, kerf) pair (30, 31) and a contour ends before the
// next one starts. false on a missing, bad or non-finite line.
bool parse_pairs(BkFile* f, long count, std::vector<RealPoint>& out);

// The path checked against the drawing read with it: item references of
// (30) and (31) name an item of the drawing (or -1, an item removed) and kerf
// values are 0, 1 or 2.
bool pairs_fit_geometry(const std::vector<RealPoint>& pairs, int items);

// A file name from a box or dialog: leading and trailing blanks removed; no
// folder separators, "..", control characters or more than 64 units; under
// country code 86 the first ideographic full stop (not the first unit)
// becomes '.' when the name has no '.'; ".gec" is appended unless the name
// ends with it (in any case). false when the name cannot be used.
// country -1: the country code of the messages.
bool gec_file_name(const std::u16string& typed, std::u16string& file, int country = -1);

// The text of the geocut box: cut to 64 units, trailing blanks removed.
std::u16string geocut_box_text();

// Writes the drawing and the path as a geocut file in the Geocut folder:
// plain or UTF-16 with its mark; side 1 writes count pairs instead of the
// cutting list. 0, or -1 when the file could not be written (the old one
// stays).
int write_gec_file(const std::u16string& name, int plain, int side, long count, const float* pairs);

// Makes a read record the module's work: drawing, path, lead settings.
// Answers the first record (or the drawing's lower left corner).
void take_record(GecRecord& r, float& x, float& y);

}  // namespace gec
