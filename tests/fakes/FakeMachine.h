#pragma once
// Scripted fakes of the machine ports.
#include <string>
#include <vector>

#include "app/App.h"
#include "ports/Instance.h"
#include "ports/Machine.h"

namespace varnel {

class FakeDisplay : public Display {
public:
    int BitsPerPixel() const override { return bitsPerPixel; }
    double TwipsPerPixel() const override { return twipsPerPixel; }
    int ScreenWidth() const override { return screenWidth; }
    int ScreenHeight() const override { return screenHeight; }
    int bitsPerPixel = 24;
    double twipsPerPixel = 15;
    int screenWidth = 1280, screenHeight = 1024;
};

class FakeClock : public Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return now; }
    DateForm LocalDateForm() const override { return dateForm; }
    std::chrono::system_clock::time_point now{};
    DateForm dateForm{};  // month/day/year
};

class FakeSound : public SoundPlayer {
public:
    void Play(const std::string& wavPath) override { played.push_back(wavPath); }
    void Stop() override { ++stops; }
    std::vector<std::string> played;
    int stops = 0;
};

class FakeCursor : public Cursor {
public:
    void SetWaiting(bool w) override {
        waiting = w;
        history.push_back(w);
    }
    bool waiting = false;
    std::vector<bool> history;
};

class FakeProcesses : public Processes {
public:
    struct Call {
        std::string program;
        std::vector<std::string> args;
        std::chrono::milliseconds timeout;
    };
    Outcome Run(const std::string& program, const std::vector<std::string>& args,
                std::chrono::milliseconds timeout) override {
        calls.push_back({program, args, timeout});
        return outcome;
    }
    // A program fed on its standard input: the call and its input are
    // recorded, and `completion` answers.
    Completion RunWithInput(const std::string& program, const std::vector<std::string>& args,
                            const std::string& input, std::chrono::milliseconds timeout) override {
        calls.push_back({program, args, timeout});
        inputs.push_back(input);
        return completion;
    }
    std::vector<Call> calls;
    Outcome outcome = Outcome::Started;
    std::vector<std::string> inputs;
    Completion completion{Outcome::Finished, 0, ""};
};

// The running instance: `otherRunning` says whether another one runs.
class FakeSingleInstance : public SingleInstance {
public:
    bool OtherInstanceRunning() override {
        ++asked;
        return otherRunning;
    }
    void ActivateOtherInstance() override { ++activations; }
    bool otherRunning = false;
    int asked = 0;
    int activations = 0;
};

// Every machine fake in one place, with the Ports that point at them.
struct FakeMachine {
    FakeDisplay display;
    FakeClock clock;
    FakeSound sound;
    FakeCursor cursor;
    FakeProcesses processes;
    FakeSingleInstance instance;

    // The ports of an App over these fakes, with the caller's dialogs, timers and jobs.
    Ports PortsWith(Dialogs& dialogs, Timers* timers = nullptr, Jobs* jobs = nullptr) {
        return Ports{&dialogs, &display, &clock, &sound, &cursor, &processes, &instance, timers, jobs};
    }
};

}  // namespace varnel
