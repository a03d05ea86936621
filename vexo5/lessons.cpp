// Lessons in the shell: the journal engine's hooks, the lesson copies and
// the playback of recorded widget events.
#include "lessons.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <cstdio>

#include "basekit.h"
#include "corekit.h"
#include "cutlist.h"
#include "datafree.h"
#include "lessonui.h"
#include "listlistview.h"
#include "mainfrm.h"
#include "menus.h"
#include "ncpost.h"
#include "ordflat.h"
#include "ordsummary.h"
#include "outlines.h"
#include "partkit.h"
#include "prefkit.h"
#include "shell.h"
#include "viewkit.h"
#include "vexodlg.h"

namespace {

QString qs(const std::u16string& s) { return QString::fromStdU16String(s); }
std::u16string us(const QString& s) { return s.toStdU16String(); }

// Builds a command event with "-" for the absent bar title and text and hands it to RunCommand, so
// module switches and replayed toolbar buttons take the same path as a replayed menu command.
int run_event(const char* type, int owner, int id, int position) {
  CommandEvent ev;
  ev.type = type;
  ev.bar_id = owner;
  ev.bar_title = u"-";
  ev.id = id;
  ev.text = u"-";
  ev.position = position;
  return RunCommand(ev);
}

// Does nothing when the Start module is already current, so callers may repeat it, as OnJournalEnd
// does around freeing the core data.
void to_start() {
  if (get_module() != APP_START) ReturnToStartModule();
}

// The information, user, post-processor and macro data are read again when
// next needed.
void free_core_data() {
  info_free();
  user_free();
  post_free();
  macro_free();
}

// Slashes of both kinds are stripped from the end of dir first, so "a/b//" and "c" give "a/b/c".
// An empty dir gives "/c".
std::u16string join(const std::u16string& dir, const std::u16string& name) {
  std::u16string d = dir;
  while (!d.empty() && (d.back() == u'/' || d.back() == u'\\')) d.pop_back();
  return d + u"/" + name;
}

// A free backup name beside path: .bak, .bak1, .bak2 ...
QString backup_name(const QString& path) {
  QString b = path + QStringLiteral(".bak");
  for (int i = 1; QFileInfo::exists(b); ++i) b = path + QStringLiteral(".bak%1").arg(i);
  return b;
}

bool same_content(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  // A file that cannot be opened counts as different, so copy_keeping then goes on to back up the
  // target instead of taking it as already in place.
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly)) return false;
  // Sizes are compared first, so files of different length are not read at all.
  return fa.size() == fb.size() && fa.readAll() == fb.readAll();
}

// Copies from into to; an existing different file at to is kept as a backup.
bool copy_keeping(const QString& from, const QString& to) {
  if (QFileInfo::exists(to)) {
    // An identical file counts as success without a backup, so playing a lesson again does not
    // pile up .bak files.
    if (same_content(from, to)) return true;
    // The old file must be out of the way before the copy, because QFile::copy does not overwrite.
    // If the rename fails, the old file stays and nothing is copied.
    if (!QFile::rename(to, backup_name(to))) return false;
  }
  return QFile::copy(from, to);
}

}  // namespace

int JournalCommandKnown(int id) {
  // An id passes as a module selector by its range, as an entry of the menu table, or as a button
  // that some toolbar holds. Playback stops the lesson on an id that fails all three.
  if (id >= APP_START && id <= APP_AUTOINFO) return 1;
  return mbm_item_in_table(id) || sessionMgr::GetToolBarByButton(id) != nullptr;
}

// The engine is reset and left before the message goes up, so the lesson is already over while the
// user reads it. Callers still have to return their own failure value afterwards.
void JournalErrorStop(const std::u16string& text) {
  std::fprintf(stderr, "%s\n", bk::to_utf8(text).c_str());
  JournApiReset();
  JournApiUserExit();
  bk::ui_host().message(2, text);
}

int ReturnToStartModule(void) { return run_event("Command", 0, APP_START, -1); }

// Drops the loaded order, model, macro and cut data, then the current names. LessonModelName and
// LessonOrderName fall back on those names, so a caller that still needs them must read them
// before this runs.
int ResetDataForJournal(void) {
  order_free();
  inf_order_free();
  macro_free();
  model_free();
  inf_model_free();
  if (cut_inq_npct() > 0) cut_freect();
  cut_feed_free();
  krn_set_current_order_name(u"");
  krn_set_current_model_name(u"");
  // The modules go back to the state of a new run, so that a lesson plays
  // alike however the program was used before.
  krn_reset_modules();
  return 1;
}

int OnJournalStart(const wchar16* lesson, int command) {
  // Only module selectors start a lesson; a journal cannot close or save.
  if (command >= APP_START && command <= APP_PRINTORD) run_event("Command", 0, command, -1);
  n_wruser(0);
  user_free();  // settings as stored: recording and playback start alike
  ResetDataForJournal();
  if (lesson && *lesson) get_tutor_conf_dir(lesson);
  // Run without to_start's test, so the Start command is issued even when that module is already
  // current.
  ReturnToStartModule();
  return 1;
}

// Reached from PlayJournal when no lesson is left to play. Without a journal name it returns 0 and
// keeps the core data; otherwise that data is freed and the result is 1.
int OnJournalEnd(void) {
  export_reset();
  import_reset();
  to_start();
  if (!*getJournFileName()) return 0;
  free_core_data();
  to_start();
  return 1;
}

int PlayJournal(void) {
  const wchar16* next = JournApiGetCurrentTutor();
  if (!next) return OnJournalEnd();
  std::u16string lesson = next;
  if (!lk::plain_name(lesson)) {
    JournalErrorStop(u"The lesson list names a lesson outside the lesson folder.");
    return 0;
  }
  to_start();
  if (*getJournFileName()) krn_refresh_current_view();
  std::u16string dir = getJournFilePath();
  size_t cut = dir.find_last_of(u"/\\");
  // The last folder of the current path is replaced by the next lesson: "/tut/a" and "b" give
  // "/tut/b", and the journal becomes "/tut/b/b.jrn". This relies on a path without a trailing
  // slash; a path with no slash at all gives just "b".
  dir = (cut == std::u16string::npos ? std::u16string() : dir.substr(0, cut + 1)) + lesson;
  std::u16string name = lesson + u".jrn";
  setJournFileName(name.c_str());
  setJournFilePath(dir.c_str());
  std::u16string full = join(dir, name);
  JournApiSetJournFilePath(full.c_str());
  JournalPlayModes s;
  getJournPlayMode(&s);
  // Mode 2 is recording; then only the names and the path are set and no playback starts.
  if (JournApiGetMode() != 2) JournApiPlayJurnal(full.c_str(), &s);
  return 1;
}

int OnJournalTagEscape(const wchar16* tags) {
  std::u16string text;
  // Answer 5 ends the recording and rebuilds the lesson, answer 9 records the entered text as an
  // explanation, and other answers change nothing here. The result is 1 in each case.
  int r = JCfg_record_escape(text, tags ? tags : u"");
  if (r == 5) {
    // The reset comes first because RebuildExplanations switches modules and may move the journal
    // file and delete its folder.
    JournApiReset();
    RebuildExplanations();
  } else if (r == 9) {
    JournApiRecordExplanation(text.c_str());
  }
  return 1;
}

int PlayJournalDialog(int new_lesson) {
  mbm_delete_last_menu();
  JournalPlayModes s;
  getJournPlayMode(&s);
  std::u16string tags = JournApiGetTagList(new_lesson);
  // The dialog may change both the play modes and the tags. Both are handed on before the answer
  // is looked at, so they are kept even when the user ends the lesson.
  int r = JCfg_play_escape(u"", &s, tags, new_lesson);
  JournApiPlaySetMode(&s, 0, 0, tags.c_str(), new_lesson);
  setJournPlayMode(&s);
  if (r == 4) {
    const int mode = JournApiGetMode();
    if (mode != 2) {
      // A lesson starts in the Start module; a paused one goes on where it is.
      if (mode == 0) to_start();
      std::u16string path = JournApiGetJournFilePath();
      JournApiPlayJurnal(path.c_str(), &s);
    }
  } else if (r == 5) {
    JournApiReset();
    JournApiUserExit();
    return 0;
  } else if (r == 8) {
    // Recording from here goes to a working copy: lesson "demo" gets the folder "demo_$$" with
    // "demo_$$.jrn" in the user's tutor folder. RebuildExplanations knows the suffix and later
    // moves the file over the real lesson.
    std::u16string name = getJournFileName();
    if (name.empty()) return 0;
    std::u16string lesson = lk::lesson_name(name, get_country());
    std::u16string folder = join(get_user_tutor_dir(), lesson + u"_$$");
    QDir().mkpath(qs(folder));
    std::u16string jname = lesson + u"_$$.jrn";
    JournApiRecordJournalFromHere(join(folder, jname).c_str());
    setJournFileName(jname.c_str());
    setJournFilePath(folder.c_str());
  }
  return 1;
}

// The model and the order a lesson is recorded on: the loaded ones, else
// the ones the core names as current.
std::u16string LessonModelName() {
  // Zeroed, so that the result is an empty string if no name gets written; StartLessonRecording
  // tests for exactly that.
  wchar16 buf[VX_MAX_PATH] = {0};
  if (mod_is_model())
    get_model_name(buf, VX_MAX_PATH);
  else
    krn_get_current_model_name(buf);
  return buf;
}

std::u16string LessonOrderName() {
  wchar16 buf[VX_MAX_PATH] = {0};
  if (ord_is_order())
    get_order_name(buf, VX_MAX_PATH);
  else
    krn_get_current_order_name(buf);
  return buf;
}

int StartLessonRecording(const std::u16string& path) {
  // Both names are taken before the recording starts, since its start frees the data they come
  // from.
  const std::u16string model = LessonModelName(), order = LessonOrderName();
  if (model.empty() && order.empty()) {
    std::u16string text = GetVexoMessage(120801);
    if (text.empty()) text = u"A lesson is recorded on a model or an order: choose one first.";
    bk::ui_host().message(1, text);
    return 0;
  }
  to_start();
  // A failed start leaves before the list clicks, so the user's choice is not touched for nothing.
  if (!JournApiRecordJurnal(path.c_str())) return 0;
  // The recording starts from freed data; its first steps choose the model
  // and the order again in the Start module's lists, as the user would, so
  // that the lesson plays on the same work.
  if (CMainFrame* f = GetMainFrame()) {
    if (!model.empty() && f->leftList()) f->leftList()->ClickRow(qs(model));
    if (!order.empty() && f->rightList()) f->rightList()->ClickRow(qs(order));
  }
  return 1;
}

int StartJournalDialog(void) {
  std::u16string dir = getJournFilePath(), name = getJournFileName();
  JournalPlayModes s;
  getJournPlayMode(&s);
  // The dialog gets dir and name to fill in. Answer 2 plays the lesson, 1 records it, 0 cancels
  // with nothing stored, and another answer only stores the settings.
  int r = JCfg_start(dir, name, u"", &s);
  if (dir.empty() || name.empty() || r == 0) return 0;
  std::u16string full = join(dir, name);
  if (r == 2) {
    setJournFilePath(dir.c_str());
    setJournFileName(name.c_str());
    setJournPlayMode(&s);
    JournApiReset();
    JournApiSetJournFilePath(full.c_str());
    // The tags must be loaded before PlayJournalDialog, which asks the engine for the tag list to
    // show.
    if (!JournApiFillJournalTagsContainer(full.c_str())) return 0;
    // The play dialog sets the play modes and starts the lesson.
    return PlayJournalDialog(0);
  }
  setJournPlayMode(&s);
  setJournFilePath(dir.c_str());
  setJournFileName(name.c_str());
  if (r == 1 && !StartLessonRecording(full)) return 0;
  return 1;
}

int TutorCommand(void) {
  // The engine is asked first; the start dialog opens only when it returns 0.
  if (JournApiJournalControl(0)) return 1;
  return StartJournalDialog();
}

int RebuildExplanations(void) {
  to_start();
  std::u16string name = lk::lesson_name(getJournFileName(), get_country());
  // Tells a recording made from the middle of a lesson: "demo_$$" gives the lesson "demo". The
  // length test keeps a bare "_$$" from becoming an empty lesson name.
  bool from_here = name.size() > 3 && name.compare(name.size() - 3, 3, u"_$$") == 0;
  std::u16string lesson = from_here ? name.substr(0, name.size() - 3) : name;
  // Checked before the name goes into paths, because files and a whole folder are removed below.
  if (!lk::plain_name(lesson)) return 0;
  std::vector<std::u16string> new_models, new_orders;
  tut_get_new_mod_ord(lesson.c_str(), new_models, new_orders);
  if (from_here) {
    std::u16string base = get_user_tutor_dir();
    std::u16string tmp = join(base, lesson + u"_$$"), own = join(base, lesson);
    QDir().mkpath(qs(own));
    QString from = qs(join(tmp, lesson + u"_$$.jrn")), to = qs(join(own, lesson + u".jrn"));
    // The order of the tests matters: the old lesson is removed only once the new recording is
    // known to exist, and the rename comes last because QFile::rename does not overwrite.
    bool moved = QFileInfo::exists(from) && (!QFileInfo::exists(to) || QFile::remove(to)) && QFile::rename(from, to);
    QString ef = qs(join(tmp, u"explanation.lst")), et = qs(join(own, u"explanation.lst"));
    if (moved && QFileInfo::exists(ef)) {
      // The result is ignored, as there may be no earlier explanation list to remove.
      QFile::remove(et);
      QFile::rename(ef, et);
    }
    // The recording is kept in its folder unless it reached the lesson.
    if (moved) {
      rebuild_lang_explanations(own.c_str());
      QDir(qs(tmp)).removeRecursively();
    }
    std::u16string jname = lesson + u".jrn";
    setJournFileName(jname.c_str());
    setJournFilePath(own.c_str());
  }
  // Freed before the lesson's files are copied in, so that the next read takes the copied ones.
  free_core_data();
  set_u_tut(1);
  CopyTutorConfig(get_tutor_conf_dir(lesson.c_str()), new_models, new_orders);
  to_start();
  return 1;
}

int TutorDataFolder(std::u16string_view file) { return lk::tutor_data_folder(file); }

// Returns how many files are in place afterwards, counting those that were already identical.
// Without a lesson folder it returns 0 before put_aside is reached, so the new models and orders
// stay where they are.
int CopyTutorConfig(const std::u16string& conf_dir, const std::vector<std::u16string>& new_models,
                    const std::vector<std::u16string>& new_orders) {
  int copied = 0;
  // The lesson's new models and orders leave the user's folders as backups.
  auto put_aside = [](const std::vector<std::u16string>& names, int folder) {
    for (const auto& n : names) {
      if (!lk::plain_name(n)) continue;
      QString p = qs(join(get_global_path(folder), n));
      if (QFileInfo::exists(p)) QFile::rename(p, backup_name(p));
    }
  };
  if (conf_dir.empty()) return 0;
  QDir dir(qs(conf_dir));
  if (!dir.exists()) return 0;
  for (const QFileInfo& fi : dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
    std::u16string file = us(fi.fileName());
    // Both the lesson's file names and the listed models and orders must pass this test before
    // they are joined to a program folder.
    if (!lk::plain_name(file)) continue;
    QString suffix = fi.suffix().toLower();
    int folder = -1;
    std::u16string target;
    if (suffix == QStringLiteral("mox") || suffix == QStringLiteral("orx")) {
      folder = suffix == QStringLiteral("mox") ? VXF_MODELS : VXF_ORDERS;
      target = file;
      // Only the last letter changes, so "part.mox" is stored as "part.mod" and "job.orx" as
      // "job.ord".
      target.back() = u'd';
    } else if (suffix == QStringLiteral("vxx")) {
      folder = TutorDataFolder(file);
      target = lk::tutor_data_target(file);  // the name the program reads
    }
    // Files with other suffixes, and data files that have no folder of their own, are skipped
    // without an error.
    if (folder < 0) continue;
    QString to = qs(join(get_global_path(folder), target));
    // QFile::copy does not create folders, so the target's folder is made first.
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (copy_keeping(fi.absoluteFilePath(), to)) ++copied;
  }
  put_aside(new_models, VXF_MODELS);
  put_aside(new_orders, VXF_ORDERS);
  return copied;
}

// ---------------------------------------------------------------- widget playback

void ChooseBarCombo(int bar, int index) {
  GuiToolBar* b = sessionMgr::GetToolBarById(bar);
  if (!b) b = sessionMgr::GetDialogBarById(bar);
  if (b && index >= 0 && size_t(index) < b->comboStrings().size()) {
    int a = 0, c = 0;
    // The event holds the entry's text as well as its index. Playback looks the entry up by text,
    // so a lesson still plays when the entries have changed places. It is recorded before the
    // choice takes effect.
    if (otordf(&a, &c) == 0)
      JournApiRecordWidgetEvent("DlgBar", bar, b->GetBarTitle().c_str(), 0, b->comboStrings()[size_t(index)].c_str(),
                                index, 0, 0, 0, u"-", u"-", 0, 0, 0.f, 0.f);
  }
  // Runs even when the bar or the index was not found above; only the recording depends on those.
  gui_bar_combo_chosen(bar, index);
}

// The outcome is the return value; *result is merely set to 0. Each branch plays one recorded
// type, and those that live in Qt widgets are passed on to the Play functions.
int PlayWidgetEvent(const JournWidgetEvent* ev, int* result) {
  if (result) *result = 0;
  if (!ev || !ev->type) return 0;
  std::string type = ev->type;
  if (type == "Command") {
    // A command recorded with w1 at 0 counts as played without running anything.
    if (!ev->w1) return 1;
    if (!JournalCommandKnown(ev->id)) {
      JournalErrorStop(bk::format("Unknown command id=%d :(", ev->id));
      return 0;
    }
    // Menus the pointer opened on the way to the command close first.
    if (CMainFrame* f = GetMainFrame()) vx_close_menu_bar(qobject_cast<QMenuBar*>(f->menuWidget()));
    CommandEvent c;
    c.type = type;
    c.bar_id = ev->owner;
    c.bar_title = ev->title ? ev->title : u"-";
    c.id = ev->id;
    c.text = ev->text ? ev->text : u"-";
    c.position = ev->w1;
    return RunCommand(c);
  }
  if (type == "Toolbar") {
    GuiToolBar* bar = sessionMgr::GetToolBarById(ev->owner);
    if (!bar) {
      std::fprintf(stderr, "Can't find toolbar with id=%d :(\n", ev->owner);
      JournalErrorStop(bk::format("Can't find toolbar with id=%d :(", ev->owner));
      return 0;
    }
    mbm_delete_last_menu();
    // The bar must hold the button and the id must be a known command; either failure stops the
    // lesson.
    if (!bar->holds(ev->id) || !JournalCommandKnown(ev->id)) {
      JournalErrorStop(bk::format("Cannot find control with btnID=%d in dialog :(", ev->id));
      return 0;
    }
    bar->pressNotify();
    return run_event("Toolbar", 0, ev->id, -1);
  }
  if (type == "Popup") return 0;
  if (type == "UserClick") {
    int n = ev->w3;
    float x = float(ev->x), y = float(ev->y);
    // Parts are numbered from 1, so n may equal the count: with three parts, 3 reads index 2 and 4
    // stops the lesson. 0 means a click outside the parts.
    if (n < 0 || n > n_boxdb_count()) {
      JournalErrorStop(bk::format("Cannot find part %d of the order :(", n));
      return 0;
    }
    if (n == 0) {
      // A click on no part goes to a fixed spot just above the order's upper limit, whatever
      // position was recorded.
      x = 90;
      y = ord_get_yuplim() + 0.2f;
    } else {
      // Recorded positions are relative to the part, so the click follows a part that now lies
      // elsewhere: x 10 on a part at 300 becomes 310.
      x += n_xup(n - 1);
      y += n_yup(n - 1);
    }
    // The recorded w2 is turned round on the way: 0 is passed as 1, and any other value as 0.
    return DispatchMouseButton(ev->w1, ev->w2 == 0 ? 1 : 0, 0, x, y);
  }
  if (type == "Dialog") return PlayDialogEvent(ev);
  if (type == "DlgBar") {
    mbm_delete_last_menu();
    GuiToolBar* bar = sessionMgr::GetDialogBarById(ev->owner);
    if (!bar) bar = sessionMgr::GetToolBarById(ev->owner);
    if (!bar) return -1;
    const std::u16string text = ev->text ? ev->text : u"";
    const auto& items = bar->comboStrings();
    // The text must match exactly, and the first matching entry is taken.
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == text) {
        gui_bar_combo_chosen(ev->owner, int(i));
        return 1;
      }
    std::fprintf(stderr, "Can't find item '%s' in dialogBar(%s) with id=%d :(\n", bk::to_utf8(text).c_str(),
                 bar->GetBarTitle().empty() ? "??" : bk::to_utf8(bar->GetBarTitle()).c_str(), ev->owner);
    return 0;
  }
  if (type == "ListCtrl") return PlayListEvent(ev);
  if (type == "TreeView") return PlayTreeEvent(ev);
  if (type == "GridCell") return PlayGridEvent(ev);
  if (type == "SwitchPage") return PlaySwitchPage(ev);
  std::fprintf(stderr, "Unknown widget <%s>\n", type.c_str());
  return 0;
}

// Finds the screen position the pointer goes to for an event, without playing it. Its target must
// agree with what PlayWidgetEvent acts on, so a change to one usually needs the same change in the
// other.
int GetWidgetPlayPoint(const JournWidgetEvent* ev, float* point) {
  if (!ev || !ev->type || !point) return 0;
  std::string type = ev->type;
  VexoDlg* dlg = CurrentLessonDialog();
  // While a modal dialog is open, only events that can act inside a dialog are let through;
  // another type means the lesson and the program are out of step, and it stops. A dialog that is
  // not modal blocks nothing.
  if (dlg && dlg->isModal() && type != "Dialog" && type != "GridCell" && type != "ListCtrl" && type != "SwitchPage") {
    JournalErrorStop(bk::format("Invalid modal dialog <%d>", dlg->dialogId()));
    return 0;
  }
  if (type == "UserClick") {
    int n = ev->w3;
    if (n < 0 || n > n_boxdb_count()) return 0;
    // The same sums as in PlayWidgetEvent, so the pointer lands where the click will go. A part
    // out of range just gives 0 here, without a message.
    float x = n == 0 ? 90 : float(ev->x) + n_xup(n - 1), y = n == 0 ? ord_get_yuplim() + 0.2f : float(ev->y) + n_yup(n - 1);
    int sx = 0, sy = 0;
    cg_scrnxyf(x, y, &sx, &sy);
    // From the drawing view's pixels to the screen.
    QPoint p(sx, sy);
    CMainFrame* f = GetMainFrame();
    // Without a drawing view the point stays in the view's own pixels.
    if (QWidget* view = f ? f->findChild<QWidget*>(QStringLiteral("CVexoView")) : nullptr) p = view->mapToGlobal(p);
    point[0] = float(p.x());
    point[1] = float(p.y());
    return 1;
  }
  if (type == "Command") return mbm_get_menu_play_point(ev->id, ev->w1, point);
  if (type == "Toolbar") {
    GuiToolBar* bar = sessionMgr::GetToolBarById(ev->owner);
    // Checked here against the program's own bar; WidgetPlayPointQt then looks for the button's
    // widget on the Qt toolbar.
    if (!bar || !bar->holds(ev->id)) return 0;
  }
  return WidgetPlayPointQt(ev, point);
}
