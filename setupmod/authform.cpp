/*
 * Keeps the three texts typed to change the access code and acts on them when OK is pressed.
 * Leaving a field stores its text. ok() checks the old code and that both new ones agree, then
 * sets the new code and writes the configuration, putting the former code back if the write fails.
 * The texts are overwritten at opening, on cancel and on every return from ok().
 */
#include "authform.h"

#include "basekit.h"
#include "corekit.h"

namespace setup {

namespace {
void wipe_text(std::u16string& s) {
  // Writing through a volatile pointer keeps the compiler from dropping the zeros as useless just
  // before clear().
  volatile char16_t* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

bool same_ignoring_case(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (u16upper(a[i]) != u16upper(b[i])) return false;
  return true;
}
}  // namespace

void AuthCodeForm::wipe() {
  wipe_text(old_);
  wipe_text(new_);
  wipe_text(again_);
}

void AuthCodeForm::open() { wipe(); }

void AuthCodeForm::fieldLeft(int control, std::u16string_view text) {
  std::u16string* v = control == kOld ? &old_ : control == kNew ? &new_ : control == kAgain ? &again_ : nullptr;
  if (!v) return;
  wipe_text(*v);
  *v = text;
}

int AuthCodeForm::ok() {
  struct Wipe {
    AuthCodeForm* f;
    ~Wipe() { f->wipe(); }
  } at_end{this};
  if (getInfoUserFl()) return 0;
  const std::u16string before = getAuthCode();
  // With no code set, empty fields go on and match as equal new codes.
  if (!before.empty() && empty()) return 0;
  const bool old_matches = checkAuthCode(old_.c_str()) == 1;
  const bool new_matches = same_ignoring_case(new_, again_);
  if (!old_matches || !new_matches) {
    utl_message_boxS(1, GetVexoMessage(99953));
    return -1;
  }
  setAuthCode(new_.c_str());  // its first five characters, hashed; empty clears it
  if (n_write_config() != 1) {
    restoreAuthCode(before.c_str());
    utl_message_boxS(1, GetVexoMessage(113021));
    return -1;
  }
  return 1;
}

void AuthCodeForm::cancel() { wipe(); }

}  // namespace setup
