// The main frame: status bar, the three-column splitter with its panes, the
// menu of the current module, status prompts and tool tips.
#pragma once
#include <QMainWindow>
#include <QString>
#include <map>
#include <string>
#include <vector>

#include "corekit.h"

class CColoredStatusBar;
class DialogStatus;
class CSplitterWndEx;
class CVexoDoc;
class CVexoView;
class CListListView;
class CTLViewView;
class VexoMenu;
class GuiToolBar;
class QToolBar;
class QMenu;
class QLabel;

// The program's string table (section "$$STRINGS" of the menu language
// file); "" when the id has no string.
std::u16string LoadStringRes(int id);

class CMainFrame : public QMainWindow, public krn::ScreenHost {
  Q_OBJECT
 public:
  explicit CMainFrame(CVexoDoc* doc = nullptr);
  ~CMainFrame() override;

  // The creation sequence; false when the frame cannot work (the reason is
  // shown and traced).
  bool OnCreate();
  // Builds the splitter and its views; false leaves the single drawing view.
  bool OnCreateClient();
  // Lays the splitter out for a module index (module id - 2102).
  void SetSplitterColumns(int index);
  // Re-applies the column widths of the current module.
  void SetSplitterColumnsWidth();
  // The user drags the frame's border to a new width.
  void OnSizing(int width);
  // Loads the menu of a module index; lays the splitter out for it unless
  // keep_layout is nonzero. An index without a menu changes nothing.
  void OnReplaceMenu(unsigned index, int keep_layout);
  // Reloads the status bar texts from the current session.
  void InitStatusBarInd();
  // Status prompt of a command id; false when the framework's own handling
  // applies (id 0 or no text).
  bool OnSetMessageString(int id);
  // Tool tip of a command id; false when not handled.
  bool OnToolTipText(int id, QString& tip);
  void OnToolTipReset();
  // Placement and showing of the frame.
  void ActivateFrame(Qt::WindowState state);
  // Command entry of menus and bars.
  bool doCommand(unsigned id, GuiToolBar* bar, long param);

  CSplitterWndEx* getSplitter() const { return splitter_; }
  CColoredStatusBar* statusBarEx() const { return status_; }
  VexoMenu& menu();
  CVexoView* drawingView() const { return view_; }
  CListListView* leftList() const { return left_list_; }
  CListListView* rightList() const { return right_list_; }
  CTLViewView* treeView() const { return tree_; }
  int activeColumn() const { return active_column_; }
  int treeViewIndex() const { return tree_view_index_; }
  int listViewIndex() const { return list_view_index_; }
  bool splitterCreated() const { return splitter_created_ != 0; }
  int pictureFlag() const { return picture_flag_; }
  void setPictureFlag(int f) { picture_flag_ = f; }
  int lastMessageId() const { return last_message_id_; }

  // krn::ScreenHost
  void updateScreen() override;
  void setWaitCursor(bool on) override;
  void setStatusText(int pane, std::u16string_view text) override;
  void replaceMenu(int index, int keep_layout) override;
  void closeFrame() override;
  void barsChanged() override;
  void barPressesChanged() override;
  bool runCommand(int id) override;
  void repaintView() override;
  int showPopup(const std::vector<KrnPopupItem>& items, int sx, int sy) override;
  void closePopup() override;
  void menuCheckChanged(int id, bool on) override;
  void pumpEvents(int ms) override;
  // The tool bars built from the core's bars (by bar id).
  QToolBar* toolBar(int bar_id) const;
  // The bars wait to be built anew (they are, once the events run).
  bool barsPending() const { return bars_pending_; }
  // Shows on the status bar (and in the title) that a lesson is recorded
  // (mode 2) or played (1, 3); mode 0 hides it.
  void ShowLessonMode(int mode);
  QLabel* lessonLabel() const { return lesson_label_; }

 protected:
  void resizeEvent(QResizeEvent* e) override;
  void paintEvent(QPaintEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;

 private:
  // Text of a command for prompts and tips: the core's tool tip unless texts
  // are captured, else the string table (256 units at most).
  std::u16string command_text(int id) const;
  // Builds the shown bars of the core as tool bars.
  void rebuild_bars();
  void set_columns(int c0i, int c0m, int c1i, int c1m, int c2i, int c2m);

  CVexoDoc* doc_;
  CColoredStatusBar* status_ = nullptr;
  DialogStatus* dialog_status_ = nullptr;
  CSplitterWndEx* splitter_ = nullptr;
  CVexoView* view_ = nullptr;
  CListListView* left_list_ = nullptr;
  CListListView* right_list_ = nullptr;
  CTLViewView* tree_ = nullptr;
  int active_column_ = 0;
  int tree_view_index_ = -1;
  int list_view_index_ = -1;
  int splitter_created_ = 0;
  int picture_flag_ = 0;
  int last_message_id_ = 0;
  bool wait_cursor_ = false;
  std::map<int, QToolBar*> bars_;
  // The module's bars in the order they were last placed on the bar rows.
  std::vector<QToolBar*> placed_;
  QMenu* popup_ = nullptr;  // the pop-up menu being shown
  QLabel* lesson_label_ = nullptr;
  QString title_;  // the window title without the lesson's note
  bool bars_pending_ = false;
};

// The application's main frame (null before it exists).
CMainFrame* GetMainFrame();
