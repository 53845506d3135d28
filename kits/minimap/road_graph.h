#pragma once
// The roads of a scene as a graph for route finding: nodes at world positions joined by
// two-way edges (straight road pieces). A position off the graph is snapped to the nearest point
// on any edge (or to a lone node); routes run along the edges by the shortest way (A*).
#include <optional>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace kits::minimap {

// A point on the graph: on the edge between nodes a and b, or on node a itself when b is -1.
struct GraphPoint {
    engine::Vec3 position{};
    int          a = -1;
    int          b = -1;
};

class RoadGraph : public engine::Component {
public:
    std::vector<engine::Vec3>        nodes;  // world positions
    std::vector<std::pair<int, int>> edges;  // node indices; pairs naming a missing node are skipped

    int  add_node(const engine::Vec3& position);
    void add_edge(int a, int b);

    // The nearest point of the graph, or nothing for a graph without nodes.
    std::optional<GraphPoint> snap(const engine::Vec3& position) const;
    // The shortest way along the roads from one graph point to another: the two points and the
    // nodes between them. Empty when no road joins them.
    std::vector<engine::Vec3> route(const GraphPoint& from, const GraphPoint& to) const;

private:
    bool valid_edge(const std::pair<int, int>& e) const;
    std::vector<std::vector<int>> neighbours() const;
};

}  // namespace kits::minimap
