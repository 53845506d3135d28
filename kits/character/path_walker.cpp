/*
 * Each frame either steps towards the current waypoint or, once inside arrive_radius, picks the
 * next one. Two separate flags hold the walker still: stop() is undone by resume(), while reaching
 * the end of a path is cleared only by set_path().
 */
#include "kits/character/path_walker.h"

#include "engine/core/time.h"
#include "engine/physics/rigid_body.h"
#include "kits/character/ground_motion.h"

namespace kits::character {

engine::RigidBody* PathWalker::own_body() { return body_.on(object()); }

void PathWalker::on_update() {
    if (!can_walk()) return;
    // path and current are public, so an index that does not fit the path is replaced before it is
    // used.
    if (current < 0 || current >= path->waypoint_count()) current = path->nearest_waypoint(transform().position());
    walk_towards_current(engine::delta_time());
}

void PathWalker::on_disable() { halt_on_ground(own_body()); }

void PathWalker::set_path(WaypointPath* new_path) {
    path      = new_path;
    finished_ = false;
    current   = new_path ? new_path->nearest_waypoint(transform().position()) : 0;
    if (!new_path) halt_on_ground(own_body());
}

void PathWalker::stop() {
    stopped_ = true;
    halt_on_ground(own_body());
}

void PathWalker::resume() { stopped_ = false; }

bool PathWalker::can_walk() const { return path && !stopped_ && !finished_ && path->waypoint_count() > 0; }

void PathWalker::walk_towards_current(double dt) {
    const engine::Vec3 to_point = flat(path->waypoint_position(current) - transform().position());
    // Arriving uses up the frame: the next waypoint is walked to from the next update. With a
    // radius of 0 or more, this also keeps a zero vector from being normalised below.
    if (glm::length(to_point) <= arrive_radius) {
        advance();
        return;
    }
    const engine::Vec3 direction = glm::normalize(to_point);
    turn_towards(object(), direction, turn_speed, dt);
    move_on_ground(object(), own_body(), direction, walk_speed, dt);
}

void PathWalker::advance() {
    // A negative index means the path has no waypoint after this one.
    const int next = path->next_index(current, reverse);
    if (next < 0) {
        finished_ = true;
        halt_on_ground(own_body());
        return;
    }
    current = next;
}

}  // namespace kits::character
