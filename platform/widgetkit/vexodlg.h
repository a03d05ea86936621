// The base of every modal dialog. Enter moves to the next field; a test, an
// automatic run or a lesson playback fills the fields and presses OK or
// Cancel through the dialog script, without a person and without a window.
#pragma once
#include <QDialog>
#include <QString>
#include <deque>
#include <map>
#include <string>
#include <vector>

// Results of DoModal.
#define IDOK 1
#define IDCANCEL 2

class VexoDlg : public QDialog {
  Q_OBJECT
 public:
  explicit VexoDlg(int dialog_id, QWidget* parent = nullptr);
  int dialogId() const { return dialog_id_; }
  // Runs the dialog: from the script when a step waits for it (or in an
  // automatic run), else on screen. IDOK, IDCANCEL, or the code a dialog
  // ends with by done(code) (a button of its own; also when the script
  // presses that button).
  int DoModal();
  // Fields by control id.
  void setControlId(QWidget* w, int id);
  QWidget* control(int id) const;
  // Puts a value into a field by its kind (line edit, combo box, check box,
  // radio button, spin box, plain text, grid). A combo also takes "#n" for
  // its entry n, a push button "click", a grid "row,col=text" (an edit of the
  // cell) or "row,col" (a button cell pressed), a list "select r1,r2"
  // (rows selected; "select" alone: none and no current row), "double r" (row r double-clicked) or "r=text" (row r's
  // text edited), a report list (tree) "double r". False for an unknown id or a
  // value the field cannot take. A dialog whose fields act when they are
  // left (a property sheet) overrides it to act as the user's typing would.
  virtual bool setControlText(int id, const QString& value);
  QString controlText(int id) const;
  // Every field by control id.
  const std::map<int, QWidget*>& controls() const { return controls_; }

 protected:
  // Fills the fields before the dialog shows; false ends it with IDCANCEL.
  virtual bool OnInitDialog() { return true; }
  // Reads and checks the fields; false keeps the dialog open (on screen) or
  // ends a scripted run with IDCANCEL.
  virtual bool OnOK() { return true; }
  virtual void OnCancel() {}
  // Called in OnOK: the dialog ends as cancelled (OnOK answers false then;
  // OnCancel does not run again).
  void endCancelled() { end_cancelled_ = true; }
  void keyPressEvent(QKeyEvent* e) override;
  // The dialog is at least as wide as its title and the frame's buttons.
  void showEvent(QShowEvent* e) override;

 public slots:
  void accept() override;
  void reject() override;
  void done(int r) override;

 private:
  int dialog_id_;
  bool scripting_ = false;
  int scripted_end_ = -1;
  std::map<int, QWidget*> controls_;
  bool end_cancelled_ = false;
};

namespace vxw {

// One scripted dialog: the dialog id it expects (-1 any), the field values
// by control id, and whether OK (else Cancel) is pressed.
struct DialogStep {
  int dialog_id = -1;
  std::vector<std::pair<int, QString>> fields;
  bool ok = true;
};

// What a scripted dialog did, for the caller to check.
struct DialogOutcome {
  int dialog_id;
  int result;          // IDOK or IDCANCEL
  std::string problem;  // empty when the step ran as written
};

class DialogScript {
 public:
  static void push(DialogStep step);
  static void clear();
  static size_t pending();
  // Automatic runs: dialogs without a step press OK on their initial values.
  static void setAutomatic(bool on);
  static bool automatic();
  static const std::vector<DialogOutcome>& outcomes();
  // Internal: the step for a dialog, if the script holds one.
  static bool take(int dialog_id, DialogStep& step, std::string& problem);
  static void record(DialogOutcome o);
};

}  // namespace vxw
