#pragma once
// A table of shared assets by name. An asset that only the table still holds is unused and can be
// dropped between scenes.
#include <map>
#include <memory>
#include <string>

namespace engine {

template <class T>
class AssetTable {
public:
    std::shared_ptr<T> get(const std::string& name) const {
        auto it = items_.find(name);
        return it == items_.end() ? nullptr : it->second;
    }
    // Adds or replaces the asset under its name; returns it.
    std::shared_ptr<T> put(const std::string& name, std::shared_ptr<T> item) {
        if (item) items_[name] = item;
        return item;
    }
    std::size_t size() const { return items_.size(); }
    bool        contains(const std::string& name) const { return items_.contains(name); }
    std::size_t drop_unused() {
        return std::erase_if(items_, [](const auto& entry) { return entry.second.use_count() == 1; });
    }

private:
    std::map<std::string, std::shared_ptr<T>> items_;
};

}  // namespace engine
