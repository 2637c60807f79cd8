#include "adapters/qt/QtMachine.h"

#include <QAudioDevice>
#include <QCursor>
#include <QDeadlineTimer>
#include <QGuiApplication>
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

Processes::Completion QtProcesses::RunWithInput(const std::string& program, const std::vector<std::string>& args,
                                                const std::string& input, std::chrono::milliseconds timeout) {
    Completion done;
    QStringList arguments;
    for (const std::string& a : args) arguments << QString::fromStdString(a);
    const QDeadlineTimer deadline(std::max<std::int64_t>(timeout.count(), 1));
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(QString::fromStdString(program), arguments);
    if (!process.waitForStarted(static_cast<int>(std::min<std::int64_t>(deadline.remainingTime(), INT32_MAX)))) {
        return done;
    }
    process.write(input.data(), static_cast<qint64>(input.size()));
    process.closeWriteChannel();
    if (process.waitForFinished(static_cast<int>(std::min<std::int64_t>(deadline.remainingTime(), INT32_MAX)))) {
        done.outcome = Outcome::Finished;
        done.exitStatus = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    } else {
        done.outcome = Outcome::TimedOut;
        process.kill();
        process.waitForFinished(2000);
    }
    for (const QByteArray& line : process.readAllStandardError().split('\n')) {
        const QByteArray text = line.trimmed();
        if (!text.isEmpty()) {
            done.firstErrorLine = QString::fromUtf8(text).toStdString();
            break;
        }
    }
    return done;
}

}  // namespace varnel
