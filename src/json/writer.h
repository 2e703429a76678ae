#pragma once
// The three destinations a record is written to: compact text (no whitespace), indented text
// (two spaces a level, ": " after keys, [] and {} when empty, no final line feed) and a generic
// value (nlohmann::json: objects keep their keys sorted, 32-bit floats are widened to 64 bits,
// numbers that are not finite become null). Records write themselves through `Writer` and never
// know which destination they feed.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace json {

class Writer {
public:
    virtual ~Writer() = default;
    virtual void null() = 0;
    virtual void boolean(bool value) = 0;
    virtual void u64(std::uint64_t value) = 0;
    virtual void i64(std::int64_t value) = 0;
    virtual void f32(float value) = 0;
    virtual void f64(double value) = 0;
    virtual void string(std::string_view text) = 0;
    virtual void begin_array() = 0;
    virtual void end_array() = 0;
    virtual void begin_object() = 0;
    // An object whose keys will come in byte order, each once (a record's fields written in
    // that order): a writer that sorts keys has nothing to check or move in it.
    virtual void begin_object_in_key_order() { begin_object(); }
    virtual void key(std::string_view name) = 0;
    virtual void end_object() = 0;
    // A generic value, written as it is (its objects in their sorted order).
    virtual void value(const nlohmann::json& value) = 0;
    // True when the writer puts every object's keys in byte order itself: records then write
    // their fields in that order, which leaves it nothing to move.
    virtual bool sorts_keys() const { return false; }
};

// Compact or indented text appended to `out`.
class TextWriter final : public Writer {
public:
    TextWriter(std::string& out, bool indented) : out_(out), indented_(indented) {}
    // The next value is a member's of an object `depth` levels in, whose key the text already
    // holds (a document written into another's text at its place).
    void continue_after_key(std::size_t depth) {
        has_members_.assign(depth, true);
        after_key_ = true;
    }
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

private:
    void before_value();
    void open(char bracket);
    void close(char bracket);
    void new_line(std::size_t depth);

    std::string& out_;
    bool indented_;
    bool after_key_ = false;
    std::vector<char> has_members_;  // one per open array or object: whether it has one yet
};

// Indented text exactly as the generic value of the same record prints (`print_pretty` of
// `to_value`), written directly: every object's keys in byte order, 32-bit floats widened, values
// that are not finite as null. A key written twice in one object makes the text unusable
// (`usable()` false): the generic value keeps only the last.
class SortedTextWriter final : public Writer {
public:
    explicit SortedTextWriter(std::string& out) : out_(out), text_(out, true) {}
    // As TextWriter::continue_after_key.
    void continue_after_key(std::size_t depth) {
        text_.continue_after_key(depth);
        base_depth_ = depth;
    }
    bool usable() const { return usable_; }
    void null() override { text_.null(); }
    void boolean(bool value) override { text_.boolean(value); }
    void u64(std::uint64_t value) override { text_.u64(value); }
    void i64(std::int64_t value) override { text_.i64(value); }
    void f32(float value) override { f64(static_cast<double>(value)); }
    void f64(double value) override;
    void string(std::string_view text) override { text_.string(text); }
    void begin_array() override;
    void end_array() override;
    void begin_object() override;
    void begin_object_in_key_order() override;
    void key(std::string_view name) override;
    void end_object() override;
    void value(const nlohmann::json& value) override { text_.value(value); }
    bool sorts_keys() const override { return true; }

private:
    struct Member {
        std::string key;
        std::size_t begin = 0;  // where its key's quote stands
    };
    struct Open {
        bool object = false;
        bool in_key_order = false;  // its members are not recorded
        std::vector<Member> members;  // the first `count` are this object's; their keys' storage is reused
        std::size_t count = 0;
    };

    std::string& out_;
    TextWriter text_;
    void push(bool object);
    void sort_members(Open& open);

    std::vector<Open> open_;  // kept between containers, so their member lists are reused
    // sort_members' working lists, kept between objects
    std::vector<std::pair<std::size_t, std::size_t>> spans_;
    std::vector<std::size_t> order_;
    std::string sorted_text_;
    std::size_t depth_ = 0;   // containers open, the first `depth_` of open_
    std::size_t base_depth_ = 0;
    bool usable_ = true;
};

// A generic value built in memory.
class ValueWriter final : public Writer {
public:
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

    nlohmann::json take() { return std::move(root_); }

private:
    nlohmann::json& place(nlohmann::json value);

    nlohmann::json root_;
    std::vector<nlohmann::json*> open_;
    std::string pending_key_;
};

// A JSON string with its quotes: `"` and `\` escaped, \b \f \n \r \t by name, other control
// characters as \u00xx; nothing else (not "/", not non-ASCII).
void append_string(std::string& out, std::string_view text);

// A generic value printed as text.
std::string print_compact(const nlohmann::json& value);
std::string print_pretty(const nlohmann::json& value);

}  // namespace json
