#pragma once
// A value made from the show's content, kept between frames: made again only when the model's
// revision moved, or when the other inputs it is made from (the key) changed.
#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

namespace app {

template <class Value, class Key = std::tuple<>>
class KeptForRevision {
public:
    template <class Make>
    const Value& get(std::uint64_t revision, const Key& key, Make&& make) {
        if (!kept_ || kept_->revision != revision || !(kept_->key == key)) kept_.emplace(Kept{revision, key, make()});
        return kept_->value;
    }
    template <class Make>
    const Value& get(std::uint64_t revision, Make&& make) {
        return get(revision, Key{}, std::forward<Make>(make));
    }

private:
    struct Kept {
        std::uint64_t revision;
        Key key;
        Value value;
    };
    std::optional<Kept> kept_;
};

}  // namespace app
