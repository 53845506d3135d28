#pragma once
// Time of one app run. Game time is seconds in double everywhere (scaled, real, and every
// moment a component keeps); the frame time is capped at 1/3 s.
namespace engine {

class Time {
public:
    static constexpr double kMaxFrameTime  = 1.0 / 3.0;
    static constexpr double kFixedStep     = 0.02;
    static constexpr double kWaitTolerance = 1e-7;  // absorbs the drift of summed frame times
    // Clocks saturate here instead of growing without end (about 31,700 years): a frame still
    // moves a clock this large, where at 1e308 it would not.
    static constexpr double kMaxSeconds    = 1e12;
    static constexpr double kMaxTimeScale  = 100;

    double time() const { return time_; }  // scaled seconds since start, at the start of the frame
    double delta_time() const { return in_fixed_step_ ? kFixedStep : delta_; }
    double real_time() const { return real_time_; }
    double real_delta_time() const { return real_delta_; }
    double time_scale() const { return scale_; }
    // Negative or not-a-number scales stop time; scales above kMaxTimeScale are held at it.
    void   set_time_scale(double scale) { scale_ = scale > 0 ? (scale < kMaxTimeScale ? scale : kMaxTimeScale) : 0; }
    unsigned long long frame_count() const { return frames_; }

    // Whether a moment `due` has come at time `now`, within the engine's tolerance. Every wait on
    // game time (routines, timers, cadences of components) compares through this.
    static bool reached(double now, double due) { return now + kWaitTolerance >= due; }

    // Engine side.
    void begin_frame(double real_dt) {
        if (real_dt > kMaxFrameTime) real_dt = kMaxFrameTime;
        if (!(real_dt >= 0)) real_dt = 0;
        ++frames_;
        real_delta_ = real_dt;
        real_time_  = saturated(real_time_ + real_dt);
        delta_      = real_dt * scale_;
        time_       = saturated(time_ + delta_);
    }
    void pass_real_time(double seconds) { real_time_ = saturated(real_time_ + (seconds > 0 ? seconds : 0)); }
    void set_in_fixed_step(bool on) { in_fixed_step_ = on; }

private:
    double             time_          = 0;
    double             delta_         = 0;
    double             real_time_     = 0;
    double             real_delta_    = 0;
    double             scale_         = 1;
    unsigned long long frames_        = 0;
    bool               in_fixed_step_ = false;

    static double saturated(double t) { return t < kMaxSeconds ? t : kMaxSeconds; }
};

// The current app run's time.
double scaled_time();
double delta_time();
double real_time();
double real_delta_time();
double time_scale();
void   set_time_scale(double scale);
unsigned long long frame_count();

}  // namespace engine
