// The user settings file (USERSET.VXO in the Attributes folder).
#include "fuzz_home.h"
#include "prefkit.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  vxfuzz::Home& h = vxfuzz::home();
  h.tick();
  vxfuzz::put(pk_settings_path(), data, size);
  user_free();
  n_reuser(0);
  // What the program takes from the settings first.
  (void)get_UserMilim();
  (void)get_UserExtern();
  wchar16 name[256];
  CUTSETDSC d[4];
  for (int k = 0; k < get_UserMachu() && k < 64; ++k) get_UserMachine(k, name, &d[0], &d[1], &d[2], &d[3]);
  for (int k = 0; k < get_UserMaterial_Num() && k < 64; ++k) get_UserMaterial(k, name);
  for (int k = 0; k < get_UserThick_Num() && k < 64; ++k) (void)get_UserThick(k);
  for (int k = 0; k < get_UserRadNum() && k < 64; ++k) (void)get_UserRad(k);
  wchar16 title[PK_TITLE_LEN + 1];
  for (int k = 0; k < 3; ++k) get_UserTitle(k, title);
  std::vector<std::u16string> projects;
  getUserProjects(projects);
  return 0;
}
