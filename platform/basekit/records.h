// Text records kept by basekit for the order database: named attributes and
// closed part contours.
#pragma once
#include <string>
#include <vector>

#include "basekit.h"

// A named attribute of an order or a part. Categories are 100 plus a list
// index (100 dates, 101 plate location, 102 numbers); format -1 means none.
class VexoAttribute {
 public:
  VexoAttribute() = default;
  VexoAttribute(std::u16string name, std::u16string value, int category, int format)
      : name_(std::move(name)), value_(std::move(value)), category_(category), format_(format) {}

  const std::u16string& getAttrName() const { return name_; }
  const std::u16string& getAttrValue() const { return value_; }
  int getAttrCategory() const { return category_; }
  int getAttrFormat() const { return format_; }
  void setAttrName(std::u16string v) { name_ = std::move(v); }
  void setAttrValue(std::u16string v) { value_ = std::move(v); }
  void setAttrCategory(int v) { category_ = v; }
  void setAttrFormat(int v) { format_ = v; }

  // One record: a line "category\tformat", then the name line and the value
  // line. Write answers 1 when every line was written; Read answers 1 when a
  // whole record was read, 0 for a missing or damaged one.
  int Write(BkFile* file) const;
  int Read(BkFile* file);

  bool operator==(const VexoAttribute&) const = default;

 private:
  std::u16string name_;
  std::u16string value_;
  int category_ = 0;
  int format_ = -1;
};

// A closed contour of a part as float pairs (arcs as FLARC marker groups are
// kept as they stand), with an inner point that lies inside it.
class PartInternal {
 public:
  PartInternal() = default;
  void AddXY(float x, float y) { pts_.push_back({x, y}); inner_valid_ = false; }
  int getInternalSize() const { return static_cast<int>(pts_.size()); }
  // Point i into (x, y); 0 when i is out of range (nothing written).
  int getXY(int i, float* x, float* y) const;
  // Copies all pairs into x[] and y[] (room for getInternalSize each).
  void getXY(float* x, float* y) const;
  const std::vector<RealPoint>& points() const { return pts_; }
  // A point strictly inside the contour (markers skipped, arcs by their end
  // points); the first point when there is no area.
  RealPoint getInternalPoint() const;
  void setInternalPoint(RealPoint p) { inner_ = p; inner_valid_ = true; }

  // One record: a count line, then one line per pair written so that floats
  // (markers included) read back exactly. 1 written / read, 0 otherwise.
  // Counts outside 0..1000000 are refused.
  int Write(BkFile* file) const;
  int Read(BkFile* file);

  bool operator==(const PartInternal& o) const;

 private:
  std::vector<RealPoint> pts_;
  mutable RealPoint inner_{0, 0};
  mutable bool inner_valid_ = false;
};
