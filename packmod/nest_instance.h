// Nesting instances in the JSON layout of the strip-packing benchmark sets:
// {"name", "strip_height", "items": [{"id", "demand", "allowed_orientations",
// "shape": {"type": "simple_polygon", "data": [[x, y], ...]}, "holes":
// [[[x, y], ...], ...]}]}. Used by the nesting benchmarks and their fuzz
// target; every count and coordinate is range-checked while it is read.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace packmod {

struct InstancePoint {
  double x = 0, y = 0;
};
struct InstanceItem {
  int id = 0;
  int demand = 0;
  std::vector<double> orientations;  // degrees
  std::vector<InstancePoint> outer;
  std::vector<std::vector<InstancePoint>> holes;
};
struct Instance {
  std::string name;
  double strip_height = 0;
  std::vector<InstanceItem> items;
};

// Limits of what a reader accepts.
constexpr int kInstanceMaxItems = 10000;
constexpr int kInstanceMaxDemand = 100000;
constexpr long kInstanceMaxCopies = 1000000;
constexpr int kInstanceMaxPoints = 100000;
constexpr int kInstanceMaxHoles = 1000;
constexpr double kInstanceMaxCoord = 1e7;

// Reads an instance from JSON text; false with *err set when the text is not
// JSON, lacks a field, or holds a value out of range.
bool read_instance(std::string_view text, Instance* out, std::string* err);

}  // namespace packmod
