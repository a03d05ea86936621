// Pieces of basekit shared between its own source files and its tests.
#pragma once
#include <string>

#include "basekit.h"

// Fault injection: the allocation after `after` more succeeds fails once
// (a negative value switches it off).
VX_EXTERN_C void bk_set_alloc_fault(long after);

namespace bk {
// Forgets the loaded messages, configuration and stores (tests start afresh).
void reset_for_tests();
// Program folder (folder of the running program unless set_par_dir said otherwise).
std::u16string program_dir();
std::u16string join_path(std::u16string_view dir, std::u16string_view name);
bool write_fault_hit(size_t bytes);
// Reads a configuration file without making it current or making its
// folders: the number of configurations, -1 when it is missing or damaged.
int config_file_entries(const std::u16string& path);
// The stored form of an access code: a crypt hash of its normal form ("" for
// an empty code, or when libcrypt fails).
std::u16string hash_auth_code(std::u16string_view typed);
// Compares a typed code with a stored hash ("" stored: only "" matches).
bool auth_code_matches(std::u16string_view stored, std::u16string_view typed);
// A stored code that is a hash (an earlier version kept the code in clear).
bool is_auth_hash(std::u16string_view stored);
// Tests and fuzzing: a quick hash method (what it writes is still a crypt
// hash that every check reads).
void set_fast_code_hash(bool fast);
}  // namespace bk
