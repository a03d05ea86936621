// The access-code dialog (183) without its screen: the three typed texts
// while the dialog is open, and what OK does with them.
#pragma once
#include <string>

namespace setup {

class AuthCodeForm {
 public:
  static constexpr int kOld = 14072, kNew = 14073, kAgain = 14074;
  // Opening: every typed text is emptied.
  void open();
  // A field was left: its text becomes the value of that field.
  void fieldLeft(int control, std::u16string_view text);
  // OK. 1: the new code is kept (hashed) and the configuration file
  // written; 0: the dialog closes as cancelled without a word (a code is set
  // and nothing was typed, or the visit is read-only); -1: the old code is
  // wrong, the two new ones differ or the file could not be written (a
  // message said which; nothing changed). The typed texts are wiped.
  int ok();
  // Cancel: the typed texts are wiped.
  void cancel();
  bool empty() const { return old_.empty() && new_.empty() && again_.empty(); }

 private:
  void wipe();
  std::u16string old_, new_, again_;
};

}  // namespace setup
