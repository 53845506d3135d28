/*
 * Stores the road network and answers two questions on it: which graph point is nearest to a
 * position, and which way between two graph points is shortest. snap produces the GraphPoints that
 * route takes, and their node indices refer to the current `nodes`, so they should not be kept
 * across changes to that list. Edges that fail valid_edge are passed over by both.
 */
#include "kits/minimap/road_graph.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <queue>

#include "engine/core/log.h"

namespace kits::minimap {

namespace {

// Edges run both ways, so the node pair matches in either order; a point on a lone node (b of -1)
// never matches.
bool same_edge(const GraphPoint& p, const GraphPoint& q) {
    return p.b >= 0 && q.b >= 0 && ((p.a == q.a && p.b == q.b) || (p.a == q.b && p.b == q.a));
}

}  // namespace

int RoadGraph::add_node(const engine::Vec3& position) {
    nodes.push_back(position);
    return int(nodes.size()) - 1;
}

void RoadGraph::add_edge(int a, int b) {
    if (!valid_edge({a, b})) {
        engine::log_warning("RoadGraph: an edge " + std::to_string(a) + "-" + std::to_string(b) +
                            " needs two different existing nodes; not added");
        return;
    }
    edges.emplace_back(a, b);
}

bool RoadGraph::valid_edge(const std::pair<int, int>& e) const {
    const int n = int(nodes.size());
    return e.first >= 0 && e.second >= 0 && e.first < n && e.second < n && e.first != e.second;
}

// Equal distances keep the candidate met first, because only a strictly nearer one replaces it.
std::optional<GraphPoint> RoadGraph::snap(const engine::Vec3& position) const {
    std::optional<GraphPoint> best;
    float                     best_distance = std::numeric_limits<float>::infinity();
    auto consider = [&](const GraphPoint& candidate) {
        const float d = engine::distance(candidate.position, position);
        if (d < best_distance) {
            best_distance = d;
            best          = candidate;
        }
    };
    for (const auto& e : edges)
        if (valid_edge(e))
            consider({engine::closest_on_segment(position, nodes[e.first], nodes[e.second]), e.first, e.second});
    // Nodes by themselves are tried only when the graph has no valid edge at all; otherwise an
    // unconnected node is never chosen, however near.
    if (!best)
        for (int i = 0; i < int(nodes.size()); ++i) consider({nodes[i], i, -1});
    return best;
}

std::vector<std::vector<int>> RoadGraph::neighbours() const {
    std::vector<std::vector<int>> out(nodes.size());
    for (const auto& e : edges)
        if (valid_edge(e)) {
            out[e.first].push_back(e.second);
            out[e.second].push_back(e.first);
        }
    return out;
}

// A* over the nodes plus two extra ones, the start (index n) and the end (n + 1), each joined
// to the ends of the edge it lies on.
std::vector<engine::Vec3> RoadGraph::route(const GraphPoint& from, const GraphPoint& to) const {
    const int n     = int(nodes.size());
    const int start = n, goal = n + 1;
    auto      valid_node = [n](int i) { return i >= 0 && i < n; };
    if (!valid_node(from.a) || !valid_node(to.a)) return {};

    std::vector<engine::Vec3> position = nodes;
    position.push_back(from.position);
    position.push_back(to.position);
    std::vector<std::vector<int>> links = neighbours();
    // Makes empty link lists for the start and goal, which join writes to next.
    links.resize(n + 2);
    auto join = [&](int p, int q) {
        links[p].push_back(q);
        links[q].push_back(p);
    };
    for (int end : {from.a, from.b}) if (valid_node(end)) join(start, end);
    for (int end : {to.a, to.b}) if (valid_node(end)) join(goal, end);
    // Without this direct link, two points on one edge would be routed through one of its end
    // nodes: at 2 and 5 along an edge of length 10 the way would measure 2 + 5 = 7 instead of 3.
    if (same_edge(from, to) || (from.b < 0 && to.b < 0 && from.a == to.a)) join(start, goal);

    const float               infinity = std::numeric_limits<float>::infinity();
    std::vector<float>        cost(n + 2, infinity);
    std::vector<int>          came_from(n + 2, -1);
    using Entry = std::pair<float, int>;  // estimated total, node
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // A straight line is never longer than the way along the roads, so the search may stop as soon
    // as the goal is taken from the queue.
    auto estimate = [&](int i) { return engine::distance(position[i], position[goal]); };
    cost[start] = 0;
    open.emplace(estimate(start), start);
    while (!open.empty()) {
        auto [guess, at] = open.top();
        open.pop();
        if (at == goal) break;
        // The queue cannot lower an entry's value, so a cheaper way to a node adds a second entry
        // and the older, dearer one is skipped here. The small tolerance stops float rounding from
        // discarding a current entry.
        if (guess > cost[at] + estimate(at) + 1e-4f) continue;  // a stale entry
        for (int next : links[at]) {
            const float through = cost[at] + engine::distance(position[at], position[next]);
            if (through < cost[next]) {
                cost[next]      = through;
                came_from[next] = at;
                open.emplace(through + estimate(next), next);
            }
        }
    }
    if (cost[goal] == infinity) return {};

    std::vector<engine::Vec3> points;
    // Walks back from the goal, hence the reverse below. Points that nearly coincide are merged,
    // as when an end was snapped exactly onto a node; if start and goal coincide, a single point
    // is returned.
    for (int at = goal; at != -1; at = came_from[at])
        if (points.empty() || engine::distance(points.back(), position[at]) > 1e-4f) points.push_back(position[at]);
    std::reverse(points.begin(), points.end());
    return points;
}

}  // namespace kits::minimap
