#include "adapters/qt/QtMachine.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <optional>
#include <thread>
#include <vector>

#include <QAudioDevice>
#include <QCursor>
#include <QGuiApplication>
#include <QLocale>
#include <QMediaDevices>
#include <QProcess>
#include <QScreen>
#include <QSoundEffect>
#include <QStringList>
#include <QUrl>

namespace varnel {

int QtDisplay::BitsPerPixel() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->depth() : 0;
}

DateForm QtClock::LocalDateForm() const {
    // The short date format names its fields by letters ("dd.MM.yy",
    // "M/d/yy", "yyyy-MM-dd"): their order is the region's, and the first
    // "/", "-" or "." in it stands between them. A form that writes no
    // month in numbers (the C locale's "d MMM yyyy") has no numeric order:
    // the program's own, month/day/year, holds.
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    const qsizetype day = format.indexOf(QLatin1Char('d')), month = format.indexOf(QLatin1Char('M')),
                    year = format.indexOf(QLatin1Char('y'));
    if (day < 0 || month < 0 || year < 0 || format.mid(month, 3) == QLatin1String("MMM")) return {};
    DateForm form;
    if (year < month && month < day) form.order = DateForm::YearMonthDay;
    else if (day < month) form.order = DateForm::DayMonthYear;
    for (const QChar c : format) {
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            form.separator = c.toLatin1();
            return form;
        }
    }
    return {};
}

int QtDisplay::ScreenWidth() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 0;
}

int QtDisplay::ScreenHeight() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

QtSound::QtSound() = default;
QtSound::~QtSound() = default;

void QtSound::Play(const std::string& wavPath) {
    if (QMediaDevices::audioOutputs().isEmpty()) return;
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(wavPath)));
    effect_->play();
}

void QtSound::Stop() {
    if (effect_) effect_->stop();
}

void QtCursor::SetWaiting(bool waiting) {
    if (waiting) {
        const QCursor* current = QGuiApplication::overrideCursor();
        if (!current) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        } else if (current->shape() != Qt::WaitCursor) {
            QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
        }
        return;
    }
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
}

Processes::Outcome QtProcesses::Run(const std::string& program, const std::vector<std::string>& args,
                                    std::chrono::milliseconds timeout) {
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    const QString prog = QString::fromStdString(program);
    if (timeout.count() <= 0) {
        return QProcess::startDetached(prog, arguments) ? Outcome::Started : Outcome::NotStarted;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(prog, arguments);
    process.closeWriteChannel();  // nothing to read from us
    if (!process.waitForStarted(static_cast<int>(std::min<std::int64_t>(timeout.count(), 10000)))) {
        return Outcome::NotStarted;
    }
    if (process.waitForFinished(static_cast<int>(std::min<std::int64_t>(timeout.count(), INT32_MAX)))) {
        return Outcome::Finished;
    }
    process.terminate();
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(2000);
    }
    return Outcome::TimedOut;
}

namespace {

using Steady = std::chrono::steady_clock;

// How much of a program's error output is kept: its first line is all that is shown.
constexpr std::size_t kKeptErrorOutput = 64 * 1024;

// A file descriptor, closed when it goes.
class Descriptor {
public:
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { reset(); }
    int get() const { return fd_; }
    void reset(int fd = -1) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// A pipe whose two ends are closed on exec.
bool MakePipe(Descriptor& read, Descriptor& write) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read.reset(fds[0]);
    write.reset(fds[1]);
    return true;
}

// Reads a program's error output on a thread of its own until the program closes it or the
// reader is told to stop: the first kKeptErrorOutput bytes are kept, the rest read and
// dropped, so the program never waits on a full pipe and the memory held stays small
// however much it writes.
class ErrorReader {
public:
    explicit ErrorReader(int fd) : fd_(fd), thread_([this] { Read(); }) {}
    ~ErrorReader() { Finish(); }
    ErrorReader(const ErrorReader&) = delete;
    ErrorReader& operator=(const ErrorReader&) = delete;

    // Reads what is waiting in the pipe, then stops reading (a child of the program may hold
    // the pipe open long after the program has ended) and answers what was kept.
    const std::string& Finish() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return kept_;
    }

private:
    // How long the reader waits for output before it looks whether it is told to stop.
    static constexpr int kLookMs = 50;

    void Read() {
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            // Once told to stop, what is already in the pipe is still read, without waiting.
            const bool stopping = stop_;
            pollfd in{fd_, POLLIN, 0};
            const int ready = ::poll(&in, 1, stopping ? 0 : kLookMs);
            if (ready < 0 && errno == EINTR) continue;
            if (ready < 0 || (ready == 0 && stopping)) return;
            if (ready == 0) continue;
            const ssize_t n = ::read(fd_, buffer.data(), buffer.size());
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return;
            const std::size_t room = kKeptErrorOutput - std::min(kKeptErrorOutput, kept_.size());
            kept_.append(buffer.data(), std::min(room, static_cast<std::size_t>(n)));
        }
    }

    int fd_;
    std::atomic<bool> stop_{false};
    std::string kept_;
    std::thread thread_;
};

// Writes `input` to the program's standard input until all is written, the program stops
// reading, or the deadline; answers whether the deadline came first.
bool WriteInput(int fd, const std::string& input, Steady::time_point deadline) {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
    std::size_t written = 0;
    while (written < input.size()) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Steady::now()).count();
        if (left <= 0) return true;
        pollfd out{fd, POLLOUT, 0};
        const int ready = ::poll(&out, 1, static_cast<int>(std::min<std::int64_t>(left, 1000)));
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        const ssize_t n = ::write(fd, input.data() + written, input.size() - written);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n < 0) return false;  // the program closed its input (EPIPE): it has what it read
        written += static_cast<std::size_t>(n);
    }
    return false;
}

// Waits for the program to end until the deadline; answers its wait status, or nothing.
std::optional<int> WaitUntil(pid_t pid, Steady::time_point deadline) {
    for (;;) {
        int status = 0;
        const pid_t got = ::waitpid(pid, &status, WNOHANG);
        if (got == pid) return status;
        if (got < 0 && errno != EINTR) return std::nullopt;
        if (Steady::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

Processes::Completion QtProcesses::RunWithInput(const std::string& program, const std::vector<std::string>& args,
                                                const std::string& input, std::chrono::milliseconds timeout) {
    Completion done;
    const Steady::time_point deadline = Steady::now() + std::max(timeout, std::chrono::milliseconds(1));
    // A program that stops reading its input must not end the catalogue with SIGPIPE (as
    // QProcess, the write then fails with EPIPE).
    ::signal(SIGPIPE, SIG_IGN);

    Descriptor inRead, inWrite, errRead, errWrite;
    if (!MakePipe(inRead, inWrite) || !MakePipe(errRead, errWrite)) return done;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, inRead.get(), STDIN_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errWrite.get(), STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    // The program leads a process group of its own, which its children join: at the time limit
    // the whole group is ended, not the program alone.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    pid_t pid = 0;
    const int started = ::posix_spawnp(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (started != 0) return done;
    inRead.reset();
    errWrite.reset();

    ErrorReader errors(errRead.get());
    const bool outOfTime = WriteInput(inWrite.get(), input, deadline);
    inWrite.reset();
    std::optional<int> status = outOfTime ? std::nullopt : WaitUntil(pid, deadline);
    if (status) {
        done.outcome = Outcome::Finished;
        done.exitStatus = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
    } else {
        done.outcome = Outcome::TimedOut;
        ::kill(-pid, SIGKILL);
        int ignored = 0;
        while (::waitpid(pid, &ignored, 0) < 0 && errno == EINTR) {
        }
    }
    const std::string& kept = errors.Finish();
    for (std::size_t start = 0; start < kept.size();) {
        std::size_t end = kept.find('\n', start);
        if (end == std::string::npos) end = kept.size();
        const QByteArray text = QByteArray::fromRawData(kept.data() + start, static_cast<qsizetype>(end - start)).trimmed();
        if (!text.isEmpty()) {
            done.firstErrorLine = QString::fromUtf8(text).toStdString();
            break;
        }
        start = end + 1;
    }
    return done;
}

}  // namespace varnel
