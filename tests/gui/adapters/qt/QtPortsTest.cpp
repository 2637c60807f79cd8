// The Qt implementations of the ports, on real Qt objects.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLocalSocket>
#include <QMessageBox>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "adapters/qt/QtDialogs.h"
#include "adapters/qt/QtForms.h"
#include "adapters/qt/QtMachine.h"
#include "adapters/qt/QtSingleInstance.h"
#include "views/kit/Forms.h"
#include "views/startup/SplashView.h"
#include "tests/gui/support/GuiSupport.h"
#include "app/WindowRegistry.h"

namespace varnel {
namespace {

// ---------------------------------------------------------------- cursor

TEST(QtCursorTest, TheWaitCursorDoesNotStack) {
    // QtCursor::SetWaiting(true) is called twice here, yet one SetWaiting(false) must leave no
    // override cursor at all, so waiting works as an on/off state and not as a stack.
    QtCursor cursor;
    cursor.SetWaiting(true);
    cursor.SetWaiting(true);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.SetWaiting(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // Restoring clears overrides that others stacked too.
    QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
    // With two SizeAll overrides already pushed, the wait cursor must still show on top, and one
    // SetWaiting(false) must clear all three levels; if only one level were popped, the check
    // below would see SizeAllCursor instead of null.
    QGuiApplication::setOverrideCursor(Qt::SizeAllCursor);
    cursor.SetWaiting(true);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    cursor.SetWaiting(false);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// ---------------------------------------------------------------- message boxes

// Answers the next message box by pressing `button`, recording what it showed.
struct BoxSeen {
    // Filled by AnswerNextBox from the box at the moment it answers it, so each test can check
    // what the box showed after MsgBox has returned.
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

void AnswerNextBox(QMessageBox::StandardButton button, BoxSeen* seen) {
    // MsgBox blocks its caller in the box's own event loop, so the answer must be queued before
    // the call; a zero-delay timer runs once that loop turns.
    QTimer::singleShot(0, [button, seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Until a QMessageBox is the active modal widget, the answerer queues itself again and
            // so checks once per event-loop turn.
            AnswerNextBox(button, seen);  // not up yet
            return;
        }
        // `seen` may be null when the caller only needs the box answered.
        if (seen) *seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons()};
        // `button` must be one of the box's standard buttons, because the answer is taken from
        // clicking it.
        box->button(button)->click();
    });
}

// Each case maps the program's buttons and icon onto Qt's; for example MsgIcon::Stop must show as
// Critical and Exclamation as Warning, and the pressed button decides the returned answer.
TEST(QtDialogsTest, BoxesShowTheirTitleIconButtonsAndAnswer) {
    QtDialogs dialogs;
    const struct {
        MsgButtons buttons;
        MsgIcon icon;
        QMessageBox::StandardButton press;
        QMessageBox::StandardButtons expectedButtons;
        QMessageBox::Icon expectedIcon;
        MsgAnswer expectedAnswer;
    } cases[] = {
        {MsgButtons::OK, MsgIcon::Information, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Information, MsgAnswer::OK},
        {MsgButtons::OKCancel, MsgIcon::None, QMessageBox::Cancel, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::NoIcon, MsgAnswer::Cancel},
        {MsgButtons::YesNo, MsgIcon::Question, QMessageBox::No, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Question, MsgAnswer::No},
        {MsgButtons::YesNo, MsgIcon::Stop, QMessageBox::Yes, QMessageBox::Yes | QMessageBox::No,
         QMessageBox::Critical, MsgAnswer::Yes},
        {MsgButtons::OK, MsgIcon::Exclamation, QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Warning, MsgAnswer::OK},
    };
    for (const auto& c : cases) {
        BoxSeen seen;
        AnswerNextBox(c.press, &seen);
        // The text carries a CRLF and HTML tags; the check on the seen text expects the CRLF shown
        // as a single LF and the tags kept as written.
        const MsgAnswer answer = dialogs.MsgBox("First line\r\n<b>second</b> line", c.buttons, c.icon, "Varnel CD");
        EXPECT_EQ(answer, c.expectedAnswer);
        EXPECT_EQ(seen.title, QStringLiteral("Varnel CD"));
        EXPECT_EQ(seen.text, QStringLiteral("First line\n<b>second</b> line"));
        EXPECT_EQ(seen.icon, c.expectedIcon);
        EXPECT_EQ(seen.buttons, c.expectedButtons);
    }
}

// Answers the next save-file dialog: notes the folder it opened in and the
// name it proposed, then saves as `path`.
void SaveNextAs(const QString& path, QString* folder, QString* name) {
    // The lambda copies `path` and the two out-pointers, which must outlive the dialog; the dialog
    // must be both the active modal widget and visible before its folder and proposed name are
    // read.
    QTimer::singleShot(0, [=] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return SaveNextAs(path, folder, name);  // not up yet
        *folder = dialog->directory().absolutePath();
        const QStringList chosen = dialog->selectedFiles();
        *name = chosen.isEmpty() ? QString() : QFileInfo(chosen.first()).fileName();
        dialog->selectFile(path);
        // accept is invoked by name through Qt's meta-object system, which closes the dialog as if
        // Save were pressed, so SaveFileName returns `path`.
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// The first save has no folder used before, so it must open in Documents; it saves into reports,
// and the second save must then open in reports.
TEST(QtDialogsTest, SavingStartsInTheDocumentsFolderThenInTheFolderUsedLast) {
    PrivateHome home;
    const QString documents = QString::fromStdString(home.home.mkdir("Documents"));
    const QString elsewhere = QString::fromStdString(home.home.mkdir("reports"));
    QtDialogs dialogs;
    QString folder, name;
    SaveNextAs(elsewhere + "/Smith.xlsx", &folder, &name);
    EXPECT_EQ(dialogs.SaveFileName("Export Project Folder", "Smith.xlsx", "Microsoft Excel Workbook (*.xlsx)"),
              (elsewhere + "/Smith.xlsx").toStdString());
    EXPECT_EQ(folder, documents);
    EXPECT_EQ(name, QStringLiteral("Smith.xlsx"));
    // `folder` and `name` are overwritten by this second answer, so the checks below see only the
    // second dialog.
    SaveNextAs(elsewhere + "/Pick List.xlsx", &folder, &name);
    dialogs.SaveFileName("Export Pick List", "Pick List.xlsx", "Microsoft Excel Workbook (*.xlsx)");
    EXPECT_EQ(folder, elsewhere);
    EXPECT_EQ(name, QStringLiteral("Pick List.xlsx"));
}

TEST(QtDialogsTest, InsideADeferralBoxesWaitForTheEventLoop) {
    QtDialogs dialogs;
    {
        // Deferrals nest: the inner one ending must not end deferring while the outer one is still
        // alive.
        QtDialogs::Deferral outer = dialogs.DeferMessages();
        {
            QtDialogs::Deferral inner = dialogs.DeferMessages();
            // Answered at once, shown later.
            EXPECT_EQ(dialogs.MsgBox("first", MsgButtons::OK, MsgIcon::Information, "Varnel CD"), MsgAnswer::OK);
        }
        EXPECT_TRUE(dialogs.Deferring());
        EXPECT_EQ(dialogs.MsgBox("second", MsgButtons::OK, MsgIcon::None, "Varnel CD"), MsgAnswer::OK);
        // A question cannot wait for its answer.
        EXPECT_EQ(dialogs.MsgBox("Leave?", MsgButtons::YesNo, MsgIcon::Question, "Exit"), MsgAnswer::No);
        EXPECT_EQ(dialogs.MsgBox("Go on?", MsgButtons::OKCancel, MsgIcon::None, "x"), MsgAnswer::Cancel);
        // Nothing is put on screen while deferring.
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(dialogs.PendingCount(), 2u);
    }
    // Deferring ends only when the outer Deferral is destroyed.
    EXPECT_FALSE(dialogs.Deferring());
    // Back in the event loop the two boxes show, in order.
    BoxSeen first, second;
    AnswerNextBox(QMessageBox::Ok, &first);
    // The second answerer is armed from a timer, one event-loop turn after the first; the texts
    // checked below show that the two kept boxes came up in the order they were asked for.
    QTimer::singleShot(0, [&] { AnswerNextBox(QMessageBox::Ok, &second); });
    EXPECT_TRUE(WaitUntil([&] { return dialogs.PendingCount() == 0; }));
    // The wait is on `second` itself, because a pending count of zero does not by itself show that
    // the last box has been answered and recorded.
    EXPECT_TRUE(WaitUntil([&] { return !second.text.isEmpty(); }));
    EXPECT_EQ(first.text, QStringLiteral("first"));
    EXPECT_EQ(second.text, QStringLiteral("second"));
}

// ---------------------------------------------------------------- processes

TEST(QtProcessesTest, ArgumentsReachTheProgramAsTheyAre) {
    TempDir dir;
    QtProcesses processes;
    // The name holds a semicolon, `$()`, backticks and quotes. A shell would split it or run
    // commands from it, so the test expects exactly this one file, with this exact name, to be
    // created.
    const std::string odd = dir.path() + "/report; rm -rf x $(id) `id` 'q'.pdf";
    EXPECT_EQ(processes.Run("touch", {odd}, std::chrono::seconds(10)), Processes::Outcome::Finished);
    EXPECT_TRUE(std::filesystem::exists(odd));
    // The temp folder must hold that single file and nothing made from pieces of the name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(QtProcessesTest, OutcomesOfStartingAndWaiting) {
    TempDir dir;
    QtProcesses processes;
    using Outcome = Processes::Outcome;
    EXPECT_EQ(processes.Run("/no/such/program", {}, std::chrono::seconds(5)), Outcome::NotStarted);
    // A program that cannot start gives NotStarted whether or not the call waits for it.
    EXPECT_EQ(processes.Run("/no/such/program", {}, std::chrono::milliseconds(0)), Outcome::NotStarted);
    // A wait that runs out stops the program.
    EXPECT_EQ(processes.Run("sleep", {"30"}, std::chrono::milliseconds(300)), Outcome::TimedOut);
    // Without a wait the program runs on by itself.
    const std::string marker = dir.path() + "/started";
    // A zero wait returns Started at once; the marker file appears only later, so it is waited
    // for.
    EXPECT_EQ(processes.Run("touch", {marker}, std::chrono::milliseconds(0)), Outcome::Started);
    EXPECT_TRUE(WaitUntil([&] { return std::filesystem::exists(marker); }));
}

// A program fed through RunWithInput that runs past its time limit is ended with the children it
// started: a mail program's helpers do not run on after it. (Should the machine be too slow for
// the program to start its child within the limit, there is no child to outlive it.)
TEST(QtProcessesTest, AProgramOutOfTimeEndsWithTheChildrenItStarted) {
    TempDir dir;
    const std::string named = dir.path() + "/child";
    // The script starts a background sleep, writes that child's pid to the file named by its first
    // argument, then sleeps itself well past the 3 s limit.
    const std::string script = dir.write("transport", "#!/bin/sh\nsleep 300 &\necho $! > \"$1\"\nsleep 300\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    QtProcesses processes;
    const Processes::Completion done = processes.RunWithInput(script, {named}, "a message", std::chrono::seconds(3));
    EXPECT_EQ(done.outcome, Processes::Outcome::TimedOut);
    std::ifstream file(named);
    long child = 0;
    // No pid was written, so there is no child to check.
    if (!(file >> child)) return;
    // Ended: gone, or a zombie its new parent has not yet reaped.
    const auto ended = [child] {
        // Each line of /proc/<pid>/stat has the form "pid (name) state ...", and a missing file
        // means the process is gone.
        std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
        std::string line;
        if (!std::getline(stat, line)) return true;
        // rfind is used because the name in parentheses may itself contain ')'. In "1234 (sleep)
        // Z", ')' sits at index 11 and the state 'Z' at 11 + 2 = 13.
        const std::size_t close = line.rfind(')');
        return close != std::string::npos && line.size() > close + 2 && line[close + 2] == 'Z';
    };
    // WaitUntil is given up to 10000 ms here.
    EXPECT_TRUE(WaitUntil(ended, 10000)) << "the child " << child << " runs on";
    // A child still running is killed so that it does not outlive the test.
    if (!ended()) ::kill(static_cast<pid_t>(child), SIGKILL);
}

// ---------------------------------------------------------------- sound

TEST(QtSoundTest, NoDeviceOrNoFilePlaysNothingAndFailsNothing) {
    TempDir dir;
    QtSound sound;
    sound.Play(dir.path() + "/missing.wav");
    // One file is missing and one is not a wave file; Play must return without error for both, and
    // Stop must be harmless afterwards.
    sound.Play(dir.write("sounds/broken.wav", "not a wave file"));
    sound.Stop();
    // Gives any queued playback events time to run; the test passes only if nothing fails
    // meanwhile.
    QTest::qWait(50);
    SUCCEED();
}

// ---------------------------------------------------------------- the running instance

TEST(QtSingleInstanceTest, ASecondStartActivatesTheFirst) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path() + "/varnelcd");
    // Held in a unique_ptr so that reset() can end the first instance partway through the test.
    auto first = std::make_unique<QtSingleInstance>(folder);
    EXPECT_FALSE(first->OtherInstanceRunning());
    EXPECT_TRUE(first->IsRunningInstance());
    EXPECT_FALSE(first->OtherInstanceRunning());  // asking again changes nothing
    struct stat st;
    ASSERT_EQ(::stat(folder.toUtf8().constData(), &st), 0);
    // The folder is created for the user alone, with mode 0700.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The spy is attached before the second instance exists, so no activation can be missed.
    QSignalSpy activations(first.get(), &QtSingleInstance::activationRequested);
    QtSingleInstance second(folder);
    EXPECT_TRUE(second.OtherInstanceRunning());
    EXPECT_FALSE(second.IsRunningInstance());
    // The activation reaches the first instance asynchronously, hence the wait; exactly one signal
    // must come of it.
    second.ActivateOtherInstance();
    EXPECT_TRUE(WaitUntil([&] { return !activations.isEmpty(); }));
    EXPECT_EQ(activations.count(), 1);

    // When the first has gone, the next start is the running instance.
    first.reset();
    QtSingleInstance third(folder);
    EXPECT_FALSE(third.OtherInstanceRunning());
    EXPECT_TRUE(third.IsRunningInstance());
}

TEST(QtSingleInstanceTest, OnlyTheActivateMessageCounts) {
    TempDir dir;
    const QString folder = QString::fromStdString(dir.path() + "/varnelcd");
    QtSingleInstance first(folder);
    ASSERT_FALSE(first.OtherInstanceRunning());
    QSignalSpy activations(&first, &QtSingleInstance::activationRequested);
    // None of these is the activate message: other words, an extended form, capitals, and 4096
    // bytes with no newline.
    for (const QByteArray& message : {QByteArray("hello\n"), QByteArray("activate now\n"), QByteArray("ACTIVATE\n"),
                                      QByteArray(4096, 'x')}) {
        QLocalSocket socket;
        // Each message goes over a new connection to the first instance's socket.
        socket.connectToServer(first.SocketPath());
        ASSERT_TRUE(socket.waitForConnected(2000));
        socket.write(message);
        socket.waitForBytesWritten(2000);
        // Gives the first instance's server time to read and judge the message before the next
        // one.
        QTest::qWait(100);
    }
    EXPECT_EQ(activations.count(), 0);
}

TEST(QtSingleInstanceTest, TheFolderMustBeTheUsersAlone) {
    TempDir dir;
    // An open folder is closed to others.
    const std::string open = dir.mkdir("open");
    ::chmod(open.c_str(), 0755);
    // A folder left open at 0755 is still used, but its mode is tightened to 0700.
    QtSingleInstance a(QString::fromStdString(open));
    EXPECT_FALSE(a.OtherInstanceRunning());
    EXPECT_TRUE(a.IsRunningInstance());
    struct stat st;
    ASSERT_EQ(::stat(open.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link is not used: the program runs without a running-instance check.
    const std::string link = dir.path() + "/link";
    ASSERT_EQ(::symlink(dir.mkdir("elsewhere").c_str(), link.c_str()), 0);
    QtSingleInstance b(QString::fromStdString(link));
    EXPECT_FALSE(b.OtherInstanceRunning());
    EXPECT_FALSE(b.IsRunningInstance());
    // A symlinked folder is refused outright: neither role is taken, and nothing is created in the
    // link's target.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path() + "/elsewhere"));
}

// ---------------------------------------------------------------- windows

TEST(QtFormsTest, RegisteredWindowsAreFoundAndUnloaded) {
    WindowRegistry registry;
    QPointer<QWidget> main = new QWidget;
    main->setWindowTitle("Varnel Company CD");
    QPointer<QWidget> picklist = new QWidget;
    picklist->setWindowTitle("Pick List");
    RegisterForm(registry, "frmMain", main);
    RegisterForm(registry, "frmPickList", picklist);
    main->show();
    picklist->show();

    EXPECT_TRUE(registry.IsFormLoaded("frmPickList"));

    // A window deleted by other hands is forgotten.
    delete picklist.data();
    EXPECT_FALSE(registry.IsFormLoaded("frmPickList"));

    registry.UnloadBackground();
    EXPECT_FALSE(registry.IsFormLoaded("frmMain"));
    // The unloaded window is deleted through a posted DeferredDelete event, so `main` only turns
    // null once those events are sent.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main.isNull());
}

TEST(QtFormsTest, CenterFormMakesAWindow640By480InTheMiddle) {
    QtDisplay display;
    QWidget window;
    window.resize(100, 100);
    // From 100x100 the window becomes 640x480 and centred; on a 1920x1080 screen that puts it at x
    // = (1920 - 640) / 2 = 640 and y = (1080 - 480) / 2 = 300.
    CenterForm(&window, display, true, true);
    EXPECT_EQ(window.size(), QSize(640, 480));
    EXPECT_EQ(window.x(), (display.ScreenWidth() - 640) / 2);
    EXPECT_EQ(window.y(), (display.ScreenHeight() - 480) / 2);
}

// ---------------------------------------------------------------- the splash picture

TEST(QtSplashViewTest, PicturesAreReadByTheirContent) {
    TempDir dir;
    QtSplashView view;
    WriteSplashPicture(dir.path() + "/splash.dib", 320, 200);
    EXPECT_EQ(view.LoadPicture(dir.path() + "/splash.dib").width, 320);
    QImage png(50, 40, QImage::Format_RGB32);
    png.fill(Qt::red);
    // PNG data saved under a .dib name must still load at 50x40, so the picture is read by its
    // content, not by its extension.
    png.save(QString::fromStdString(dir.path() + "/png.dib"), "PNG");
    const SplashView::Size size = view.LoadPicture(dir.path() + "/png.dib");
    EXPECT_EQ(size.width, 50);
    EXPECT_EQ(size.height, 40);
    // A missing file or one that holds no picture gives a width of 0.
    EXPECT_EQ(view.LoadPicture(dir.path() + "/missing.dib").width, 0);
    EXPECT_EQ(view.LoadPicture(dir.write("text.dib", "no picture")).width, 0);
    // Two lines need more room than one.
    EXPECT_GT(view.TextHeight("Release v2.3\r\n1/15/00"), view.TextHeight("Release v2.3"));
}

}  // namespace
}  // namespace varnel
