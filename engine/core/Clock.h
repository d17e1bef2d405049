#pragma once

#include <chrono>

namespace engine {

// Where the frame loop gets real time from: the system clock in the app, a manual one in tests.
class Clock {
  public:
    virtual ~Clock() = default;
    virtual double Now() const = 0; // seconds, from an arbitrary origin
    virtual void Sleep(double seconds) = 0;
};

class RealClock final : public Clock {
  public:
    double Now() const override;
    void Sleep(double seconds) override;

  private:
    std::chrono::steady_clock::time_point origin_ = std::chrono::steady_clock::now();
};

class ManualClock final : public Clock {
  public:
    double Now() const override { return now_; }
    void Sleep(double seconds) override { Advance(seconds); }
    void Advance(double seconds) { now_ += seconds; }

  private:
    double now_ = 0;
};

} // namespace engine
