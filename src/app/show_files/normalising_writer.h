#pragma once
// The show document written as the unsaved-changes comparison sees it, straight to a writer:
// what `normalise_document_value` takes out of the generic value is never written, and every
// text loses its guest-link parameters on the way.
#include "json/writer.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace app {

struct NormalisingRules {
    bool has_layout_groups = false;
    std::vector<bool> plain_rows;           // as normalise_document_value takes them
    std::vector<bool> placement_free_rows;
};

class NormalisingWriter final : public json::Writer {
public:
    NormalisingWriter(json::Writer& out, const NormalisingRules& rules) : out_(out), rules_(rules) {}

    void null() override;
    void boolean(bool value) override;
    void u64(std::uint64_t value) override;
    void i64(std::int64_t value) override;
    void f32(float value) override;
    void f64(double value) override;
    void string(std::string_view text) override;
    void begin_array() override;
    void end_array() override;
    void begin_object() override;
    void key(std::string_view name) override;
    void end_object() override;
    void value(const nlohmann::json& value) override;
    // What it leaves out depends on the keys alone, never on their order.
    bool sorts_keys() const override { return out_.sorts_keys(); }

private:
    // Where a container stands in the document; rows and shots carry their row's index.
    enum class Place { other, root, layers, layer, shots, shot };
    struct Open {
        Place place = Place::other;
        std::size_t row = 0;
        std::size_t elements = 0;  // an array's, so far
    };

    // Whether the value about to come is written (a left-out member's is passed over whole).
    bool next_kept();
    void open(bool object);
    void close(bool object);
    // A row the layout groups govern: its box fields leave the comparison.
    bool governed(std::size_t row) const {
        return rules_.has_layout_groups && row < rules_.plain_rows.size() && !rules_.plain_rows[row];
    }
    bool left_out(const Open& object, std::string_view key) const;

    json::Writer& out_;
    const NormalisingRules& rules_;
    std::vector<Open> open_;
    Place member_place_ = Place::other;  // the place of the member whose key was just written
    bool drop_next_ = false;             // the next value is a left-out member's
    std::size_t dropping_ = 0;           // containers open inside a left-out value
};

}  // namespace app
