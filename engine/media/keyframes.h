#pragma once
// Keyed values over time and their sampling: linear between keys, held before the first key and
// after the last. Keys are kept sorted by time, so they may be added in any order.
#include <algorithm>
#include <vector>

#include "engine/core/math.h"

namespace engine {

template <class V>
struct Key {
    double time = 0;
    V      value{};
};

template <class V>
class KeyTrack {
public:
    void add(double time, V value) {
        Key<V> key{time, value};
        auto at = std::upper_bound(keys_.begin(), keys_.end(), time,
                                   [](double t, const Key<V>& k) { return t < k.time; });
        keys_.insert(at, key);
    }
    bool empty() const { return keys_.empty(); }
    const std::vector<Key<V>>& keys() const { return keys_; }
    double end_time() const { return keys_.empty() ? 0 : keys_.back().time; }

    // The value at `time`; only call on a track with keys.
    V sample(double time) const {
        if (time <= keys_.front().time) return keys_.front().value;
        if (time >= keys_.back().time) return keys_.back().value;
        auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](double t, const Key<V>& k) { return t < k.time; });
        auto prev = next - 1;
        const double span = next->time - prev->time;
        const float  t    = span > 0 ? static_cast<float>((time - prev->time) / span) : 1.0f;
        return blend(prev->value, next->value, t);
    }

private:
    static Vec3 blend(const Vec3& a, const Vec3& b, float t) { return lerp(a, b, t); }
    static Quat blend(const Quat& a, const Quat& b, float t) { return slerp(a, b, t); }

    std::vector<Key<V>> keys_;
};

}  // namespace engine
