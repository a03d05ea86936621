// The application object: single instance per user, the profile with its
// recent files, the start-up sequence and the end of the run.
#pragma once
#include <QApplication>
#include <QLockFile>
#include <QStringList>
#include <memory>

class CMainFrame;
class CVexoDoc;

// One running program per workspace: a lock file in the user's runtime
// folder named after the title and the workspace folder, so that a second
// program on the same workspace is refused while programs on other
// workspaces run side by side. A lock left by a program that crashed is
// taken over.
class SingleInstance {
 public:
  // The lock file of a title and a workspace folder in the runtime folder
  // (XDG_RUNTIME_DIR, else a per-user folder in the temporary folder). The
  // workspace counts by its real place: two names of one folder share a lock.
  static QString lockPath(const QString& title, const QString& workspace);
  // 1 taken, 0 another program holds it, -1 the lock cannot be made (the
  // program then runs without it).
  int acquire(const QString& title, const QString& workspace);
  void release();

 private:
  std::unique_ptr<QLockFile> lock_;
};

// The profile "VEXO2000 Setting" with its list of four recent files.
class RecentFiles {
 public:
  static constexpr int kSize = 4;
  void load();
  void add(const QString& path);
  QStringList files() const { return files_; }
  void save() const;

 private:
  QStringList files_;
};

class CVexoApp : public QApplication {
  Q_OBJECT
 public:
  CVexoApp(int& argc, char** argv);
  ~CVexoApp() override;
  // The start-up sequence; false when the program must end.
  bool InitInstance();
  // The end of the run; answers the exit code.
  int ExitInstance(int code);
  // What follows the frame's creation: start settings, the Start layout, the
  // status texts, and the first settings when no unit system was chosen.
  static void ApplyStartSettings(CMainFrame* frame);
  RecentFiles& recentFiles() { return recent_; }
  // A signal asked the program to end.
  bool terminating() const { return terminating_; }

 private:
  SingleInstance instance_;
  bool terminating_ = false;
  bool started_ = false;  // the lock is ours (or could not be made)
  RecentFiles recent_;
  std::unique_ptr<CVexoDoc> doc_;
  std::unique_ptr<CMainFrame> frame_;
};
