#include "vexoapp.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QDir>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <clocale>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

#include "corekit.h"
#include "mainfrm.h"
#include "menus.h"
#include "prefkit.h"
#include "scripts.h"
#include "tlframe.h"
#include "vexodoc.h"
#include "vexomenu.h"

namespace {

// Messages, questions and key-ins on screen.
class BoxHost : public bk::UiHost {
 public:
  void message(int level, std::u16string_view text) override {
    QString t = QString::fromUtf16(text.data(), qsizetype(text.size()));
    QWidget* parent = GetMainFrame();
    if (level <= 0) {
      if (CMainFrame* f = GetMainFrame()) f->setStatusText(0, text);
      return;
    }
    if (level == 1)
      QMessageBox::information(parent, QStringLiteral("Vexo"), t);
    else
      QMessageBox::warning(parent, QStringLiteral("Vexo"), t);
  }
  int question(std::u16string_view text, int kind, int def) override {
    QString t = QString::fromUtf16(text.data(), qsizetype(text.size()));
    auto buttons = QMessageBox::Yes | QMessageBox::No;
    if (kind == 3) buttons |= QMessageBox::Cancel;
    auto b = QMessageBox::question(GetMainFrame(), QStringLiteral("Vexo"), t, buttons,
                                   def == 0 ? QMessageBox::No : QMessageBox::Yes);
    return b == QMessageBox::Yes ? 1 : b == QMessageBox::No ? 0 : -1;
  }
  bool keyin(std::u16string_view prompt, std::u16string& value) override {
    bool ok = false;
    QString r = QInputDialog::getText(GetMainFrame(), QStringLiteral("Vexo"),
                                      QString::fromUtf16(prompt.data(), qsizetype(prompt.size())), QLineEdit::Normal,
                                      QString::fromStdU16String(value), &ok);
    if (ok) value = r.toStdU16String();
    return ok;
  }
  void bell() override { QApplication::beep(); }
  bool keyin_secret(std::u16string_view prompt, std::u16string& value) override {
    bool ok = false;
    QString r = QInputDialog::getText(GetMainFrame(), QStringLiteral("Vexo"),
                                      QString::fromUtf16(prompt.data(), qsizetype(prompt.size())), QLineEdit::Password,
                                      QString(), &ok);
    if (ok) value = r.toStdU16String();
    r.fill(QChar(u' '));
    return ok;
  }
};

BoxHost g_box_host;

// SIGTERM and SIGINT close the frame the normal way.
int g_signal_fd[2] = {-1, -1};
void on_signal(int) {
  char c = 1;
  if (g_signal_fd[0] >= 0) (void)!::write(g_signal_fd[0], &c, 1);
}

}  // namespace

QString SingleInstance::lockPath(const QString& title, const QString& workspace) {
  QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty()) dir = QDir::tempPath() + QStringLiteral("/vexo5-%1").arg(getuid());
  QDir().mkpath(dir);
  // The real place of the folder (links followed); a folder not made yet
  // counts by its clean absolute name.
  QString place = QFileInfo(workspace).canonicalFilePath();
  if (place.isEmpty()) place = QDir::cleanPath(QDir(workspace).absolutePath());
  const QByteArray key = QCryptographicHash::hash(place.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
  return dir + QLatin1Char('/') + title + QLatin1Char('-') + QString::fromLatin1(key) + QStringLiteral(".lock");
}

int SingleInstance::acquire(const QString& title, const QString& workspace) {
  lock_ = std::make_unique<QLockFile>(lockPath(title, workspace));
  // A lock is taken over only when its program is gone, never for its age.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) return 1;
  if (lock_->error() == QLockFile::LockFailedError) {
    lock_.reset();
    return 0;
  }
  printc_f_dbg("single-instance lock %s cannot be made", lockPath(title, workspace).toUtf8().constData());
  lock_.reset();
  return -1;
}

void SingleInstance::release() {
  if (lock_) lock_->unlock();
  lock_.reset();
}

void RecentFiles::load() {
  QSettings s;
  s.beginGroup(QStringLiteral("Recent File List"));
  files_.clear();
  for (int i = 1; i <= kSize; ++i) {
    QString f = s.value(QStringLiteral("File%1").arg(i)).toString();
    if (!f.isEmpty()) files_.push_back(f);
  }
}

void RecentFiles::add(const QString& path) {
  files_.removeAll(path);
  files_.prepend(path);
  while (files_.size() > kSize) files_.removeLast();
}

void RecentFiles::save() const {
  QSettings s;
  s.beginGroup(QStringLiteral("Recent File List"));
  for (int i = 1; i <= kSize; ++i) {
    if (i <= files_.size())
      s.setValue(QStringLiteral("File%1").arg(i), files_[i - 1]);
    else
      s.remove(QStringLiteral("File%1").arg(i));
  }
}

CVexoApp::CVexoApp(int& argc, char** argv) : QApplication(argc, argv) {
  // Qt takes the user's locale for everything; numbers in files and key-ins
  // are always written and read with a decimal point.
  std::setlocale(LC_NUMERIC, "C");
  setOrganizationName(QStringLiteral("VEXO2000 Setting"));
  setApplicationName(QStringLiteral("vexo5"));
  // Automatic runs and tests answer from a script: messages go to the error
  // output and questions take their defaults.
  if (qEnvironmentVariableIsEmpty("VEXO5_SCRIPTED_UI")) bk::set_ui_host(&g_box_host);
  if (!qEnvironmentVariableIsEmpty("VEXO5_CAPTURE_TEXTS")) set_write_flag(1);
}

CVexoApp::~CVexoApp() {
  vxscripts::stop();
  frame_.reset();
  bk::set_ui_host(nullptr);
}

bool CVexoApp::InitInstance() {
  // SIGTERM and SIGINT close the frame once the event loop runs.
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signal_fd) == 0) {
    auto* n = new QSocketNotifier(g_signal_fd[1], QSocketNotifier::Read, this);
    connect(n, &QSocketNotifier::activated, this, [this] {
      char c;
      (void)!::read(g_signal_fd[1], &c, 1);
      // Also a question waiting for its answer gives way: every event loop
      // ends, and the start-up that may be running stops before the main loop.
      terminating_ = true;
      if (frame_) frame_->close();
      QCoreApplication::exit(0);
    });
    std::signal(SIGTERM, on_signal);
    std::signal(SIGINT, on_signal);
  }
  // 1. One program per workspace.
  std::u16string title = LoadStringRes(57344);
  if (title.empty()) title = u"Vexo,V5";
  if (instance_.acquire(QString::fromStdU16String(title), QString::fromStdU16String(bk_workspace_folder())) == 0) {
    bk::ui_host().message(1, GetVexoMessage(9697));
    GuiDllOnExit();
    return false;
  }
  started_ = true;
  // 2. Profile with four recent files.
  recent_.load();
  // 3. The program folder, and the workspace with its configuration.
  set_par_dir(applicationFilePath().toStdU16String().c_str());
  if (!bk_init_workspace()) {
    std::u16string t = GetVexoMessage(9698);
    if (const size_t at = t.find(u"%s"); at != std::u16string::npos) t.replace(at, 2, bk_workspace());
    bk::ui_host().message(2, t);
    return false;
  }
  // 4. The document.
  doc_ = std::make_unique<CVexoDoc>();
  doc_->OnNewDocument();
  // 5. Command line: the framework's standard options only.
  QCommandLineParser parser;
  parser.addHelpOption();
  parser.addVersionOption();
  parser.process(*this);
  // 6.
  CTLFrame::RegisterClass(nullptr);
  // 7. The frame.
  vx_register_menus();
  frame_ = std::make_unique<CMainFrame>(doc_.get());
  frame_->setWindowTitle(QString::fromStdU16String(title));
  if (!frame_->OnCreate()) {
    frame_.reset();
    return false;
  }
  frame_->ActivateFrame(Qt::WindowMaximized);
  // 8.
  ApplyStartSettings(frame_.get());
  // The script library, loaded by the program as outside code, with the
  // definition files of the workspace.
  vxscripts::start();

  return true;
}

void CVexoApp::ApplyStartSettings(CMainFrame* frame) {
  krn_set_start_settings();
  frame->SetSplitterColumns(0);
  frame->InitStatusBarInd();
  if (get_UserMilim() < 0) Init_Settings();
}

int CVexoApp::ExitInstance(int code) {
  if (started_) recent_.save();
  instance_.release();
  return code;
}
