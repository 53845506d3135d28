#include "app/autoplay_moves.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/glm.hpp>

#include "kits/vehicle/car_controller.h"

namespace app {

namespace {

constexpr float  kTurnDeadZone     = 8;     // degrees the walker lets pass before turning
constexpr float  kWalkCone         = 50;    // degrees within which it walks on while turning
constexpr float  kRunDistance      = 8;     // runs when the goal is farther than this
constexpr float  kWalkLookahead    = 2.5f;  // route points nearer than this are passed
constexpr float  kDriveLookahead   = 7;
constexpr float  kSteerDeadZone    = 4;
constexpr float  kCruiseSpeed      = 11;    // units per second on a straight
constexpr float  kCornerSpeed      = 5;     // in a sharp turn
constexpr float  kAimTolerance     = 4;     // degrees off the target at which it stops turning
constexpr float  kFireCone         = 10;    // degrees off the target within which it fires (aim help)
constexpr double kStuckSeconds     = 2.5;   // no progress for this long: back off
constexpr double kBackOffSeconds   = 1.5;

engine::Vec3 flat(engine::Vec3 v) {
    v.y = 0;
    return v;
}

// On foot the arrows turn the body ("a"/"d" step aside); in a car "a"/"d" steer.
struct TurnKeys {
    const char* left;
    const char* right;
};
constexpr TurnKeys kFootTurn{"left", "right"};
constexpr TurnKeys kCarSteer{"a", "d"};

std::vector<std::string> turn_keys(float turn, float dead_zone, const TurnKeys& keys) {
    if (turn > dead_zone) return {keys.right};
    if (turn < -dead_zone) return {keys.left};
    return {};
}

// Watches for a mover that stays in one spot while it should move.
class StuckWatch {
    engine::Vec3 last_;
    double       since_;

public:
    StuckWatch(const engine::Vec3& at, double now) : last_(at), since_(now) {}
    bool stuck(const engine::Vec3& at, double now, float min_move) {
        if (glm::length(flat(at - last_)) > min_move) {
            last_  = at;
            since_ = now;
            return false;
        }
        return now - since_ > kStuckSeconds;
    }
    void reset(const engine::Vec3& at, double now) {
        last_  = at;
        since_ = now;
    }
};

float distance_to_leg(const engine::Vec3& p, const engine::Vec3& a, const engine::Vec3& b) {
    const engine::Vec3 ab   = b - a;
    const float        len2 = glm::dot(ab, ab);
    const float        t    = len2 > 0 ? glm::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + ab * t));
}

}  // namespace

float turn_to(const engine::Vec3& forward, const engine::Vec3& to) {
    const engine::Vec3 f = flat(forward), t = flat(to);
    if (glm::length(f) < 1e-5f || glm::length(t) < 1e-5f) return 0;
    const float cross = f.z * t.x - f.x * t.z;  // y of cross(f, t): positive when t lies to the right
    const float dot   = f.x * t.x + f.z * t.z;
    return glm::degrees(std::atan2(cross, dot));
}

int point_to_head_for(const std::vector<engine::Vec3>& path, const engine::Vec3& from, float lookahead) {
    const int count = static_cast<int>(path.size());
    if (count <= 1) return count - 1;
    // The nearest leg of the path; the mover heads for that leg's end, never back to its start.
    int   next = 1;
    float best = std::numeric_limits<float>::max();
    for (int i = 0; i + 1 < count; ++i) {
        const float dist = distance_to_leg(flat(from), flat(path[i]), flat(path[i + 1]));
        if (dist < best) {
            best = dist;
            next = i + 1;
        }
    }
    while (next + 1 < count && glm::length(flat(path[next] - from)) < lookahead) ++next;
    return next;
}

bool walk_along(AutoplayDriver& d, engine::SceneObject& body, const Goal& goal, const Arrived& arrived, double limit) {
    engine::Ref<engine::SceneObject> alive(body);
    StuckWatch watch(body.transform.position(), d.game_time());
    double     backing_until = -1;
    const bool done = d.wait_until(
        [&] {
            if (arrived()) return true;
            if (!alive || !alive->active_in_hierarchy()) return false;
            const engine::Vec3 at   = alive->transform.position();
            const auto         path = goal();
            const int          next = point_to_head_for(path, at, kWalkLookahead);
            if (next < 0) {
                d.release_all_keys();
                return false;
            }
            const engine::Vec3 to   = path[next] - at;
            const float        turn = turn_to(alive->transform.forward(), to);
            if (watch.stuck(at, d.game_time(), 0.3f)) {
                backing_until = d.game_time() + kBackOffSeconds;  // jump and sidestep out of a snag
                watch.reset(at, d.game_time());
            }
            std::vector<std::string> keys = turn_keys(turn, kTurnDeadZone, kFootTurn);
            if (d.game_time() < backing_until) keys = {"space", "d", "w"};
            else if (std::abs(turn) < kWalkCone) keys.push_back("w");
            if (glm::length(flat(path.back() - at)) > kRunDistance) keys.push_back("left shift");
            d.hold_only(keys);
            return false;
        },
        limit);
    d.release_all_keys();
    return done;
}

bool drive_along(AutoplayDriver& d, engine::SceneObject& car, const Goal& goal, const Arrived& arrived, double limit) {
    engine::Ref<engine::SceneObject> alive(car);
    StuckWatch watch(car.transform.position(), d.game_time());
    double     reversing_until = -1;
    float      reverse_turn    = 0;
    const bool done = d.wait_until(
        [&] {
            if (arrived()) return true;
            if (!alive || !alive->active_in_hierarchy()) return false;
            const engine::Vec3 at   = alive->transform.position();
            const auto         path = goal();
            const int          next = point_to_head_for(path, at, kDriveLookahead);
            if (next < 0) {
                d.hold_only({"space"});
                return false;
            }
            const float turn  = turn_to(alive->transform.forward(), path[next] - at);
            auto*       ctl   = alive->get<kits::vehicle::CarController>();
            const float speed = ctl ? ctl->forward_speed() : 0;
            if (d.game_time() < reversing_until) {
                d.hold_only({"s", reverse_turn > 0 ? "a" : "d"});  // back out, wheels the other way
                return false;
            }
            if (watch.stuck(at, d.game_time(), 0.5f)) {
                reversing_until = d.game_time() + kBackOffSeconds;
                reverse_turn    = turn;
                watch.reset(at, d.game_time());
                return false;
            }
            const float wanted = std::abs(turn) > 35 ? kCornerSpeed : kCruiseSpeed;
            std::vector<std::string> keys = turn_keys(turn, kSteerDeadZone, kCarSteer);
            if (speed < wanted) keys.push_back("w");
            else if (speed > wanted + 3) keys.push_back("space");
            d.hold_only(keys);
            return false;
        },
        limit);
    d.hold_only({"space"});
    d.step();
    d.release_all_keys();
    return done;
}

void aim_and_fire(AutoplayDriver& d, engine::SceneObject& body, const engine::Vec3& target, float turn_speed) {
    const float turn = turn_to(body.transform.forward(), target - body.transform.position());
    // A frame's turn is a step of the rig's turn speed: at a low frame rate a step is wider than
    // the aim's tolerance, and turning whenever the target lies beyond it swings the heading
    // past the target and back. Turning only when the target lies beyond half a step ends each
    // turn within half a step of it. The gun's aim help takes a target near the heading, so it
    // fires while it still turns.
    const float half_step = turn_speed * float(d.engine().time().delta_time()) / 2;
    std::vector<std::string> keys = turn_keys(turn, std::max(kAimTolerance, half_step), kFootTurn);
    if (std::abs(turn) < kFireCone) keys.push_back("left ctrl");
    d.hold_only(keys);
}

}  // namespace app
