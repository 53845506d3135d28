#pragma once
// Time of one app run. Times are seconds in double; the frame time is capped at 1/3 s.
namespace engine {

class Time {
public:
    static constexpr double kMaxFrameTime  = 1.0 / 3.0;
    static constexpr double kFixedStep     = 0.02;
    static constexpr double kWaitTolerance = 1e-7;  // absorbs the drift of summed frame times

    double time() const { return time_; }  // scaled seconds since start, at the start of the frame
    double delta_time() const { return in_fixed_step_ ? kFixedStep : delta_; }
    double real_time() const { return real_time_; }
    double real_delta_time() const { return real_delta_; }
    double time_scale() const { return scale_; }
    void   set_time_scale(double scale) { scale_ = scale < 0 ? 0 : scale; }
    unsigned long long frame_count() const { return frames_; }

    // Engine side.
    void begin_frame(double real_dt) {
        if (real_dt > kMaxFrameTime) real_dt = kMaxFrameTime;
        if (real_dt < 0) real_dt = 0;
        ++frames_;
        real_delta_ = real_dt;
        real_time_ += real_dt;
        delta_ = real_dt * scale_;
        time_ += delta_;
    }
    void pass_real_time(double seconds) { real_time_ += seconds > 0 ? seconds : 0; }
    void set_in_fixed_step(bool on) { in_fixed_step_ = on; }

private:
    double             time_          = 0;
    double             delta_         = 0;
    double             real_time_     = 0;
    double             real_delta_    = 0;
    double             scale_         = 1;
    unsigned long long frames_        = 0;
    bool               in_fixed_step_ = false;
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
