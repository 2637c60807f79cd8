#pragma once
// Scripted fakes of the machine ports.
#include <string>
#include <vector>

#include "platform/Machine.h"

namespace varnel {

class FakeDisplay : public Display {
public:
    int BitsPerPixel() const override { return bitsPerPixel; }
    double TwipsPerPixel() const override { return twipsPerPixel; }
    int bitsPerPixel = 24;
    double twipsPerPixel = 15;
};

class FakeClock : public Clock {
public:
    std::chrono::system_clock::time_point Now() const override { return now; }
    std::int64_t Milliseconds() const override { return ms; }
    std::chrono::system_clock::time_point now{};
    std::int64_t ms = 0;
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
    std::vector<Call> calls;
    Outcome outcome = Outcome::Started;
};

// Every machine fake in one place, with the Ports that point at them.
struct FakeMachine {
    FakeDisplay display;
    FakeClock clock;
    FakeSound sound;
    FakeCursor cursor;
    FakeProcesses processes;
};

}  // namespace varnel
