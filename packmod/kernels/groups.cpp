// Groups of placements: building a group placement from placements (with the
// parts lying in their holes), breaking it back, the small group queries and
// the head-copy finder.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "basekit.h"
#include "corekit.h"
#include "nest_drive.h"
#include "nest_groups.h"
#include "order.h"
#include "ordflat.h"
#include "ordpick.h"
#include "outlines.h"
#include "planekit.h"

namespace packmod {
namespace {

// Placements by host: children[h] lists the placements lying in a hole of
// placement h (from 0).
std::vector<std::vector<int>> hosted() {
  const int np = ord_inq_nparts();
  std::vector<std::vector<int>> children(static_cast<size_t>(np));
  for (int j = 0; j < np; ++j) {
    const int h = ord_inq_intin(j);
    // Host numbers count from 1, so host 3 is filed under children[2]. Host 0, a number out of
    // range and a placement naming itself are left out.
    if (h >= 1 && h <= np && h - 1 != j) children[size_t(h - 1)].push_back(j);
  }
  return children;
}

// Adds placement a (from 0) and, recursively, the placements lying in its
// holes to group G; the placements to remove are collected, not removed, so
// that no index moves while the group is built.
void add_member(UGroup* G, int a, int intern, RealPoint origin, const std::vector<std::vector<int>>& children,
                std::vector<char>* taken, std::vector<int>* removed) {
  const int u = ord_inq_locin(a);
  // A group placement has no part number, so it is passed over together with whatever lies in its
  // holes. The taken flag ends the recursion when hosts name each other in a circle and keeps a
  // part from entering twice.
  if (u <= 0 || (*taken)[size_t(a)]) return;
  (*taken)[size_t(a)] = 1;
  G->setGroupArea(G->getGroupArea() + ord_get_areapa(u - 1));
  auto* m = new OUnion;
  m->setUpNumber(u);
  m->setMirror(ord_inq_mirin(a));
  m->setAngle(ord_get_angin(a));
  m->setIntern(intern);
  // The location is shifted but not rotated, because the new group placement has angle 0 and no
  // mirror: a part at (100, 50) with origin (80, 40) is stored at (20, 10).
  m->setLocation(ord_xin(a) - origin.x, ord_yin(a) - origin.y);
  G->addPart(m);
  removed->push_back(a);
  // Read right after addPart, the count is this member's own number from 1. The parts in its holes
  // store it as their host, so it must be taken before the recursion adds more members.
  const int host_member = G->getNPartsInGroup();
  for (int j : children[size_t(a)]) add_member(G, j, host_member, origin, children, taken, removed);
}

// Cutting a placement moves the higher indexes down, so the highest goes first: of 2 and 5, 5 is
// cut while 2 still names the same placement. Duplicates are dropped, since a second cut at one
// index would hit another placement.
void remove_placements(std::vector<int> removed) {
  std::sort(removed.rbegin(), removed.rend());
  removed.erase(std::unique(removed.begin(), removed.end()), removed.end());
  for (int i : removed) cut_linest(0, i);
}

// A new group placement at (x, y) as the last placement; answers its index.
int new_group_placement(float x, float y, int idays, int host) {
  auto* p = new NPart;
  p->setLocin(0);
  // The group does not exist yet. Callers must create this placement before ord_AddGroup, or the
  // number would point one past the new group.
  p->setLocgin(ord_inq_ngrup() + 1);
  p->setIn(x, y);
  p->setAngin(0);
  p->setMirin(0);
  p->setIdays(idays);
  p->setIntin(host);
  p->setNtran(1);
  ord_AddNestPart(p);
  return ord_inq_nparts() - 1;
}

void set_outline(UGroup* G, const RealPoint* pts, int n) {
  G->setGroupNPoints(n, pts);
  G->setGroupRad(n > 0 ? n_parradP(pts, n) : 0);
}

}  // namespace

// Appends the members as separate placements, then cuts group placement i. Answers the index of
// the first new placement, or -1 when i is no group placement or its group is missing.
int n_break_group(int i) {
  if (i < 0 || i >= ord_inq_nparts() || ord_inq_locin(i) > 0) return -1;
  const int g = ord_inq_locgin(i);
  UGroup* G = g > 0 ? ord_ugu(g) : nullptr;
  if (!G) return -1;
  const NPart* gp = ord_nest(i + 1);
  const float X = ord_xin(i), Y = ord_yin(i), A = ord_get_angin(i);
  const bool M = ord_inq_mirin(i) != 0;
  const double cA = std::cos(A), sA = std::sin(A);
  const int first = ord_inq_nparts();
  const int nm = G->getNPartsInGroup();
  for (int j = 0; j < nm; ++j) {
    const OUnion* m = G->getPartInGroup(j);
    auto* p = new NPart;
    p->setLocin(m->getUpNumber());
    p->setLocgin(0);
    // The mirror negates y before the rotation by A, and a member's own angle then turns the other
    // way; two mirrors cancel. With the group at (10, 20), A = 0 and mirrored, a member at (5, 3)
    // lands at (15, 17).
    const double lx = m->getLocation().x, ly = M ? -m->getLocation().y : m->getLocation().y;
    p->setIn(float(X + lx * cA - ly * sA), float(Y + ly * cA + lx * sA));
    p->setAngin(M ? A - m->getAngle() : A + m->getAngle());
    p->setMirin((m->getMirror() != 0) != M ? 1 : 0);
    p->setIdays(gp->getIdays());
    p->setNtran(gp->getNtran());
    // A member that lay in a hole goes back into its host's new placement.
    const int host = m->getIntern();
    // New placements start at index first, so with first = 10 host member 2 is placement number
    // 12, counted before the cut below. Members outside any hole inherit the group placement's own
    // host.
    p->setIntin(host >= 1 && host <= nm ? first + host : gp->getIntin());
    ord_AddNestPart(p);
  }
  if (ord_inq_ndrive() == i + 1) ord_set_ndrive(0);
  cut_linest(0, i);
  bool used = false;
  // Another placement may share the group, so it is deleted only when none is left; the search
  // follows the cut so that the broken placement does not count.
  for (int j = 0; j < ord_inq_nparts() && !used; ++j) used = ord_inq_locin(j) <= 0 && ord_inq_locgin(j) == g;
  if (!used) ord_deleteGroup(g - 1);
  return first - 1;
}

}  // namespace packmod

using namespace packmod;

extern "C" {

void QUNEST(int* u, int* count) {
  if (!count) return;
  *count = 0;
  if (!u || *u < 1) return;
  for (int i = 0; i < ord_inq_nparts(); ++i) {
    if (ord_inq_locin(i) == *u) {
      ++*count;
    } else if (ord_inq_locin(i) <= 0) {
      int n = i + 1;
      *count += INQ_M_INGR(&n, u);
    }
  }
}

int INQ_M_INGR(int* n, int* u) {
  if (!n || !u || *n < 1 || *n > ord_inq_nparts()) return 0;
  const int i = *n - 1;
  if (ord_inq_locin(i) > 0) return 0;
  UGroup* G = ord_inq_locgin(i) > 0 ? ord_ugu(ord_inq_locgin(i)) : nullptr;
  if (!G) return 0;
  int c = 0;
  for (int j = 0; j < G->getNPartsInGroup(); ++j) c += G->getPartInGroup(j)->getUpNumber() == *u;
  return c;
}

void MIRDRV(int* n, int* result, int*) {
  if (result) *result = 0;
  if (!n || *n < 1 || *n > ord_inq_nparts()) return;
  ord_set_mirin(*n - 1, ord_inq_mirin(*n - 1) ? 0 : 1);
}

int de_nstdet(void) {
  const int n = ord_inq_nparts();
  if (n <= 0) return n;
  if (ord_inq_ndrive() == n) ord_set_ndrive(0);
  cut_linest(0, n - 1);  // the placement; ord_deletePart would remove a unique part
  return ord_inq_nparts();
}

void DENEST(void) { de_nstdet(); }

// Turns single part a and the parts in its holes into one group placement at (x, y), outlined by
// a's outer contour. A contour of fewer than 3 points is refused before anything has changed.
int n_part_to_group(int a, float x, float y) {
  if (a < 0 || a >= ord_inq_nparts() || ord_inq_locin(a) <= 0) return -1;
  RealPoint* c = nullptr;
  const int cn = ord_getpin(a, 0, &c);
  if (cn < 3) {
    utl_free(c);
    return -1;
  }
  ord_set_ndrive(0);
  const int gi = new_group_placement(x, y, ord_inq_idays(a), ord_inq_intin(a));
  auto* G = new UGroup;
  for (int k = 0; k < cn; ++k) c[k] = RealPoint{c[k].x - x, c[k].y - y};
  set_outline(G, c, cn);
  utl_free(c);
  ord_AddGroup(G);
  std::vector<int> removed;
  // Sized after the group placement was appended, so that taken and the lists from hosted() cover
  // the same indexes.
  std::vector<char> taken(static_cast<size_t>(ord_inq_nparts()), 0);
  add_member(G, a, 0, RealPoint{x, y}, hosted(), &taken, &removed);
  remove_placements(removed);
  (void)gi;
  return ord_inq_nparts() - 1;
}

// The mask needs one entry per placement, and entries selecting a group placement are ignored. The
// new placement takes its idays from the first picked part and lies in no hole.
int n_add_main_to_group(const int* mask, float x, float y, const float* ox, const float* oy, int n) {
  const int np = ord_inq_nparts();
  if (!mask || np <= 0) return -1;
  std::vector<int> picked;
  for (int i = 0; i < np; ++i)
    if (mask[i] && ord_inq_locin(i) > 0) picked.push_back(i);
  if (picked.empty()) return -1;
  new_group_placement(x, y, ord_inq_idays(picked[0]), 0);
  auto* G = new UGroup;
  ord_AddGroup(G);
  std::vector<int> removed;
  std::vector<char> taken(static_cast<size_t>(ord_inq_nparts()), 0);
  const std::vector<std::vector<int>> children = hosted();
  for (int a : picked) add_member(G, a, 0, RealPoint{x, y}, children, &taken, &removed);
  if (ox && oy && n > 0) {
    std::vector<RealPoint> pts(static_cast<size_t>(n));
    // The outline is stored as given, without the subtraction of (x, y) that n_part_to_group
    // makes.
    for (int k = 0; k < n; ++k) pts[size_t(k)] = RealPoint{ox[k], oy[k]};
    set_outline(G, pts.data(), n);
  }
  ord_set_ndrive(0);
  remove_placements(removed);
  return ord_inq_nparts() - 1;
}

void ADD_MAIN_TO_GROUP(int* mask, float* x, float* y, float* ox, float* oy, int* n) {
  if (!mask || !x || !y || !n) return;
  n_add_main_to_group(mask, *x, *y, ox, oy, *n);
}

void DELGUP(int* g) {
  if (g && *g >= 1 && *g <= ord_inq_ngrup()) ord_deleteGroup(*g - 1);
}

void DELNST(void) {
  ord_delete_AllNest();
  ord_delete_AllGroups();
  // The drive number and the contact state refer to placements by number, so they are reset along
  // with the placements.
  ord_set_ndrive(0);
  ord_set_nsolid(0);
  ord_set_kont(0);
  ord_set_isegd(0);
  ord_set_isegs(0);
  ord_set_npaves(0);
  ord_set_indrv(0, 0);
  ord_set_drv(nullptr, nullptr, 0);
  placement_index().clear();
  cg_text_bit_col(-1, 0, 0, 0, 0);
}

int INQ_MIRGU(int* g, int* m) {
  UGroup* G = g && *g >= 1 ? ord_ugu(*g) : nullptr;
  const OUnion* u = G && m && *m >= 1 ? G->getPartInGroup(*m - 1) : nullptr;
  return u ? u->getMirror() : 0;
}

int INQ_INTGU(int* g, int* m) {
  UGroup* G = g && *g >= 1 ? ord_ugu(*g) : nullptr;
  const OUnion* u = G && m && *m >= 1 ? G->getPartInGroup(*m - 1) : nullptr;
  return u ? u->getIntern() : 0;
}

int n_check_copies(int a, int b, int side_flag, int message, int c) {
  if (a < 0 || a >= ord_inq_nparts()) return 0;
  const int P = std::max(1, ord_inq_nesplt());
  auto refuse = [&] {
    if (message) nest_message(1, 2377);
    return 0;
  };
  if (ord_inq_locin(a) > 0) {
    // With c = 0 a single part passes uncounted. Otherwise b x P copies must remain, whatever the
    // size of c: b = 2 and P = 3 need 6.
    if (c == 0 || ord_numups(ord_inq_locin(a) - 1) >= b * P) return 1;
    return refuse();
  }
  UGroup* G = ord_inq_locgin(a) > 0 ? ord_ugu(ord_inq_locgin(a)) : nullptr;
  if (!G) return 0;
  std::vector<int> left(static_cast<size_t>(ord_inq_npart()));
  for (int u = 0; u < ord_inq_npart(); ++u) left[size_t(u)] = ord_numups(u);
  int side = c;
  for (int j = 0; j < G->getNPartsInGroup(); ++j) {
    // The sign flips before the first member is charged, so c = 1 charges members 2, 4 and so on,
    // and c = -1 charges 1, 3 and so on. Without side_flag a positive c charges b x P x c for each
    // member.
    if (side_flag) side = -side;
    const int u = G->getPartInGroup(j)->getUpNumber() - 1;
    if (u >= 0 && u < int(left.size()) && side > 0) left[size_t(u)] -= b * P * side;
  }
  for (int u : left)
    if (u < 0) return refuse();
  // Every member of a copy takes b x P waiting copies of its part: refused
  // when any count would fall below 0, also where the toggle above charged
  // only every second member.
  if (c != 0) {
    std::vector<int> need(left.size(), 0);
    for (int j = 0; j < G->getNPartsInGroup(); ++j) {
      const int u = G->getPartInGroup(j)->getUpNumber() - 1;
      // Needs add up per part: one that occurs twice in the group, with b = 2 and P = 3, needs 12
      // copies.
      if (u >= 0 && u < int(need.size())) need[size_t(u)] += b * P;
    }
    for (size_t u = 0; u < need.size(); ++u)
      if (ord_numups(int(u)) < need[u]) return refuse();
  }
  return 1;
}

}  // extern "C"
