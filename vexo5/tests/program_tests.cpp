// The program as a whole, started as its own process offscreen.
#include <gtest/gtest.h>
#include <signal.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "testapp.h"
#include "vexoapp.h"

namespace {

// A fresh workspace, profile and runtime folder for one program run; the
// workspace may be named (programs on other workspaces share the runtime
// folder).
struct Env {
  QTemporaryDir dir{QString::fromStdString(vxtest::workspace() + "/run-XXXXXX")};
  QString home_name = "home";
  QString runtime() const { return dir.path() + "/runtime"; }
  QString home() const { return dir.path() + "/" + home_name; }
  QProcessEnvironment env() const {
    QDir().mkpath(runtime());
    QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
    e.insert("VEXO5_HOME", home());
    e.insert("XDG_CONFIG_HOME", dir.path() + "/config");
    e.insert("XDG_RUNTIME_DIR", runtime());
    e.insert("QT_QPA_PLATFORM", "offscreen");
    e.insert("VEXO5_SCRIPTED_UI", "1");
    return e;
  }
  // The lock of a workspace in this runtime folder.
  QString lock(const QString& workspace) const {
    QDir().mkpath(workspace);
    return runtime() + "/" + QFileInfo(SingleInstance::lockPath("Vexo,V5", workspace)).fileName();
  }
  QString lock() const { return lock(home()); }
};

void start(QProcess& p, const Env& env, const QString& exe = VEXO5_EXE) {
  p.setProcessEnvironment(env.env());
  p.start(exe, {});
  ASSERT_TRUE(p.waitForStarted(10000));
}

// Waits until the lock file (by default the workspace's) names the process
// (it holds the single instance).
bool holds_lock(const Env& env, const QProcess& p, const QString& lock = QString()) {
  QDeadlineTimer t(15000);
  while (!t.hasExpired()) {
    QFile f(lock.isEmpty() ? env.lock() : lock);
    if (f.open(QIODevice::ReadOnly) && f.readLine().trimmed().toLongLong() == p.processId()) return true;
    if (p.state() != QProcess::Running) return false;
    QThread::msleep(50);
  }
  return false;
}

}  // namespace

TEST(Program, OneInstanceOfAWorkspaceAndACrashNeverBlocks) {
  test_app();
  Env env;
  QProcess first;
  start(first, env);
  ASSERT_TRUE(holds_lock(env, first)) << first.readAllStandardError().toStdString();

  QProcess second;
  start(second, env);
  ASSERT_TRUE(second.waitForFinished(15000));
  EXPECT_NE(second.exitCode(), 0);
  EXPECT_TRUE(second.readAllStandardError().contains("Already running"));
  EXPECT_EQ(first.state(), QProcess::Running) << "the first program is untouched";

  // The first program crashes; its lock stays behind but blocks nobody.
  ::kill(pid_t(first.processId()), SIGKILL);
  ASSERT_TRUE(first.waitForFinished(10000));
  ASSERT_TRUE(QFile::exists(env.lock()));
  QProcess third;
  start(third, env);
  ASSERT_TRUE(holds_lock(env, third)) << third.readAllStandardError().toStdString();

  // Closing ends the program normally and frees the lock.
  ::kill(pid_t(third.processId()), SIGTERM);
  ASSERT_TRUE(third.waitForFinished(15000));
  EXPECT_EQ(third.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(third.exitCode(), 0);
  EXPECT_FALSE(QFile::exists(env.lock()));
}

// Two workspaces open side by side; a second program on one of them is
// refused and leaves the first untouched.
TEST(Program, OneInstancePerWorkspace) {
  test_app();
  Env env;
  // Both programs share one runtime folder, as two programs of one user do.
  const QString other = env.dir.path() + "/other";
  QProcessEnvironment e2 = env.env();
  e2.insert("VEXO5_HOME", other);
  QProcess first, second, again;
  start(first, env);
  ASSERT_TRUE(holds_lock(env, first)) << first.readAllStandardError().toStdString();
  second.setProcessEnvironment(e2);
  second.start(VEXO5_EXE, {});
  ASSERT_TRUE(second.waitForStarted(10000));
  ASSERT_TRUE(holds_lock(env, second, env.lock(other)))
      << "another workspace opens beside the first: " << second.readAllStandardError().toStdString();

  start(again, env);
  ASSERT_TRUE(again.waitForFinished(15000));
  EXPECT_NE(again.exitCode(), 0);
  EXPECT_TRUE(again.readAllStandardError().contains("Already running"));
  EXPECT_EQ(first.state(), QProcess::Running);
  EXPECT_EQ(second.state(), QProcess::Running);

  for (QProcess* p : {&first, &second}) {
    ::kill(pid_t(p->processId()), SIGTERM);
    ASSERT_TRUE(p->waitForFinished(15000));
    EXPECT_EQ(p->exitCode(), 0);
  }
}

TEST(Program, UnusableMessageFileStopsStartup) {
  test_app();
  Env env;
  // A program folder whose message file lacks message 2370.
  QString prog = env.dir.path() + "/program";
  QDir().mkpath(prog);
  QString bin = QFileInfo(QString(VEXO5_EXE)).absolutePath();
  ASSERT_TRUE(QFile::copy(VEXO5_EXE, prog + "/vexo5"));
  QFile::setPermissions(prog + "/vexo5", QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  ASSERT_TRUE(QFile::copy(bin + "/MENU_EN.VXO", prog + "/MENU_EN.VXO"));
  QFile in(bin + "/MESS_EN.VXO");
  ASSERT_TRUE(in.open(QIODevice::ReadOnly));
  QByteArray kept;
  for (const QByteArray& line : in.readAll().split('\n'))
    if (!line.contains("\t 2370\t") && !line.isEmpty()) kept += line + "\n";
  vxtest::write_bytes((prog + "/MESS_EN.VXO").toStdString(), kept.toStdString());

  QProcess p;
  start(p, env, prog + "/vexo5");
  ASSERT_TRUE(p.waitForFinished(15000));
  EXPECT_NE(p.exitCode(), 0);
  QByteArray err = p.readAllStandardError();
  EXPECT_TRUE(err.contains("MESS_EN.VXO") && err.contains("2370")) << err.toStdString();
  EXPECT_FALSE(QFile::exists(env.lock())) << "the lock is freed on the way out";
}

// A workspace that cannot be made stops the start, and the message names it.
TEST(Program, WorkspaceThatCannotBeMadeIsNamed) {
  test_app();
  Env env;
  vxtest::write_bytes((env.dir.path() + "/file").toStdString(), "x");
  const QString home = env.dir.path() + "/file/home";  // under a plain file
  QProcessEnvironment e = env.env();
  e.insert("VEXO5_HOME", home);
  QProcess p;
  p.setProcessEnvironment(e);
  p.start(VEXO5_EXE, {});
  ASSERT_TRUE(p.waitForStarted(10000));
  ASSERT_TRUE(p.waitForFinished(15000));
  EXPECT_NE(p.exitCode(), 0);
  const QByteArray err = p.readAllStandardError();
  EXPECT_TRUE(err.contains(("The workspace " + home + " cannot be prepared.").toUtf8())) << err.toStdString();
  EXPECT_FALSE(QFile::exists(env.lock())) << "the lock is freed on the way out";
}
