/*
 * Turns a sequence of write calls into JSON, either as text appended to a string or as a tree of
 * nlohmann::json values. The text writer keeps one flag per open container and works out commas,
 * line breaks and indents from it, so begin and end calls must pair up and each key must come
 * right before its value. The sorting writer drives a text writer, notes where keys land in the
 * output and rearranges an object's text when that object closes. The tree writer keeps a stack of
 * pointers to the open containers and adds each value to the innermost one.
 */
#include "json/writer.h"

#include "json/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>

namespace json {

// ---- strings --------------------------------------------------------------------------------

namespace {

// 0: written as it is; 'u': \u00xx; any other: the letter after the backslash.
constexpr auto escape_table = [] {
    std::array<char, 256> table{};
    // This loop has to run before the named escapes, which overwrite some of its entries: '\n' is
    // set to 'u' here and ends up as 'n'.
    for (int c = 0; c < 0x20; ++c) table[c] = 'u';
    table['\b'] = 'b';
    table['\f'] = 'f';
    table['\n'] = 'n';
    table['\r'] = 'r';
    table['\t'] = 't';
    table['"'] = '"';
    table['\\'] = '\\';
    return table;
}();

// Whether the text is written between its quotes as it is.
bool needs_no_escape(std::string_view text) {
    // The cast keeps the index within 0 to 255 where char is signed. Bytes from 0x80 up have a
    // zero entry, so non-ASCII text passes as it is; so does an empty text.
    for (char c : text)
        if (escape_table[static_cast<unsigned char>(c)] != 0) return false;
    return true;
}

// Appends at most `most` bytes that `fill` lays out from the pointer it is given (and counts):
// one call on the string for what would otherwise be several small appends.
template <class Fill>
void append_laid_out(std::string& out, std::size_t most, Fill&& fill) {
    // The string grows once to the upper bound, then the callback's result becomes its final
    // length: `fill` may lay out fewer than `most` bytes but must not exceed them. The callback
    // sees the whole string, hence `had` is added both to the pointer and to the result.
    const std::size_t had = out.size();
    out.resize_and_overwrite(had + most, [&](char* data, std::size_t) { return had + fill(data + had); });
}

// ",\n" and the indent of `depth` levels (or only the line break and indent), laid out at `at`.
std::size_t lay_out_separator(char* at, bool comma, bool indented, std::size_t depth) {
    // Writes at most 2 + 2 * depth bytes, the bound callers reserve. With a comma, indented, at
    // depth 2 that is ",\n" and four spaces, 6 bytes; compact text gets the comma or nothing.
    char* p = at;
    if (comma) *p++ = ',';
    if (indented) {
        *p++ = '\n';
        std::memset(p, ' ', depth * 2);
        p += depth * 2;
    }
    return static_cast<std::size_t>(p - at);
}

}  // namespace

void append_string(std::string& out, std::string_view text) {
    if (needs_no_escape(text)) {
        append_laid_out(out, text.size() + 2, [&](char* p) {
            p[0] = '"';
            std::memcpy(p + 1, text.data(), text.size());
            p[text.size() + 1] = '"';
            return text.size() + 2;
        });
        return;
    }
    out += '"';
    // `start` is the first byte not yet copied, so plain stretches go out in one append. For a"b
    // the loop stops at i = 1, copies a, writes \" and sets `start` to 2; the append after the
    // loop adds b.
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char escape = escape_table[static_cast<unsigned char>(text[i])];
        if (escape == 0) continue;
        out.append(text.data() + start, i - start);
        start = i + 1;
        out += '\\';
        if (escape == 'u') {
            static constexpr char hex[] = "0123456789abcdef";
            auto c = static_cast<unsigned char>(text[i]);
            out += "u00";
            out += hex[c >> 4];
            out += hex[c & 0xf];
        } else {
            out += escape;
        }
    }
    out.append(text.data() + start, text.size() - start);
    out += '"';
}

// ---- text -----------------------------------------------------------------------------------

void TextWriter::new_line(std::size_t depth) {
    out_ += '\n';
    out_.append(depth * 2, ' ');
}

// Writes whatever must stand between the previous text and the next value. After a key that is
// nothing, since the key already wrote its separator and colon; at the top level it is nothing
// either. Otherwise this is an array element, or a key on its way through the general path of
// `key`.
void TextWriter::before_value() {
    if (after_key_) {
        after_key_ = false;
        return;
    }
    if (has_members_.empty()) return;
    const bool comma = has_members_.back();
    has_members_.back() = true;
    const std::size_t depth = has_members_.size();
    append_laid_out(out_, 2 + depth * 2, [&](char* p) { return lay_out_separator(p, comma, indented_, depth); });
}

// The separator depends on the enclosing container, so it is written before the new container's
// flag is pushed.
void TextWriter::open(char bracket) {
    before_value();
    out_ += bracket;
    has_members_.push_back(false);
}

void TextWriter::close(char bracket) {
    // The flag is read before it is popped, and the line break uses the depth left afterwards, so
    // the closing bracket lines up with the line that opened the container. An empty container
    // gets no line break and prints as [] or {}. A container must be open here.
    bool had_members = has_members_.back();
    has_members_.pop_back();
    if (indented_ && had_members) new_line(has_members_.size());
    out_ += bracket;
}

void TextWriter::null() {
    before_value();
    out_ += "null";
}

void TextWriter::boolean(bool value) {
    before_value();
    out_ += value ? "true" : "false";
}

void TextWriter::u64(std::uint64_t value) {
    before_value();
    append_u64(out_, value);
}

void TextWriter::i64(std::int64_t value) {
    before_value();
    append_i64(out_, value);
}

void TextWriter::f32(float value) {
    before_value();
    append_f32(out_, value);
}

void TextWriter::f64(double value) {
    before_value();
    append_f64(out_, value);
}

void TextWriter::string(std::string_view text) {
    before_value();
    append_string(out_, text);
}

void TextWriter::begin_array() { open('['); }
void TextWriter::end_array() { close(']'); }
void TextWriter::begin_object() { open('{'); }
void TextWriter::end_object() { close('}'); }

void TextWriter::key(std::string_view name) {
    // Names that need escaping take the general path because their written length isn't known up
    // front. The check for an empty stack also guards the `back()` call further down.
    if (after_key_ || has_members_.empty() || !needs_no_escape(name)) {
        before_value();
        append_string(out_, name);
        out_ += indented_ ? ": " : ":";
        after_key_ = true;
        return;
    }
    // The usual key: its separator, the key in quotes and the colon laid out at once.
    const bool comma = has_members_.back();
    has_members_.back() = true;
    const std::size_t depth = has_members_.size();
    // The bound is the separator (2 + 2 * depth), the name, and 4 bytes for two quotes, the colon
    // and the space. For "id" as a later key at depth 1 that is 4 + 2 + 4 = 10, all used when
    // indented.
    append_laid_out(out_, 2 + depth * 2 + name.size() + 4, [&](char* at) {
        char* p = at + lay_out_separator(at, comma, indented_, depth);
        *p++ = '"';
        std::memcpy(p, name.data(), name.size());
        p += name.size();
        *p++ = '"';
        *p++ = ':';
        if (indented_) *p++ = ' ';
        return static_cast<std::size_t>(p - at);
    });
    after_key_ = true;
}

void TextWriter::value(const nlohmann::json& value) {
    using Type = nlohmann::json::value_t;
    // Containers recurse through the same public calls as any other writer user, so separators and
    // indents come out alike. Binary and discarded values have no JSON form here and become null.
    switch (value.type()) {
        case Type::null:
        case Type::discarded:
        case Type::binary: null(); break;
        case Type::boolean: boolean(value.get<bool>()); break;
        case Type::number_unsigned: u64(value.get<std::uint64_t>()); break;
        case Type::number_integer: i64(value.get<std::int64_t>()); break;
        case Type::number_float: f64(value.get<double>()); break;
        case Type::string: string(value.get_ref<const std::string&>()); break;
        case Type::array:
            begin_array();
            for (const auto& element : value) this->value(element);
            end_array();
            break;
        case Type::object:
            begin_object();
            for (const auto& [name, member] : value.get_ref<const nlohmann::json::object_t&>()) {
                key(name);
                this->value(member);
            }
            end_object();
            break;
    }
}

std::string print_compact(const nlohmann::json& value) {
    std::string out;
    TextWriter writer(out, false);
    writer.value(value);
    return out;
}

std::string print_pretty(const nlohmann::json& value) {
    std::string out;
    TextWriter writer(out, true);
    writer.value(value);
    return out;
}

// ---- sorted text ----------------------------------------------------------------------------

void SortedTextWriter::f64(double value) {
    if (std::isfinite(value)) text_.f64(value);
    else text_.null();
}

void SortedTextWriter::push(bool object) {
    // Entries past `depth_` are left over from closed containers and are reused with their member
    // lists. Resetting `count` is what empties such a list; its old keys stay in storage until
    // overwritten.
    if (depth_ == open_.size()) open_.emplace_back();
    open_[depth_].object = object;
    open_[depth_].in_key_order = false;
    open_[depth_].count = 0;
    ++depth_;
}

void SortedTextWriter::begin_array() {
    text_.begin_array();
    push(false);
}

void SortedTextWriter::end_array() {
    text_.end_array();
    --depth_;
}

void SortedTextWriter::begin_object() {
    text_.begin_object();
    push(true);
}

void SortedTextWriter::begin_object_in_key_order() {
    begin_object();
    // `begin_object` has just pushed this entry with the flag cleared, so it can only be set
    // afterwards. From here on `key` records nothing and `end_object` skips the sort, so repeated
    // keys in such an object go unnoticed.
    open_[depth_ - 1].in_key_order = true;
}

void SortedTextWriter::key(std::string_view name) {
    auto& open = open_[depth_ - 1];
    if (open.in_key_order) return text_.key(name);
    // The key follows its separator: a comma unless it is the first, a new line and the indent.
    const std::size_t separator = (open.count == 0 ? 0 : 1) + 1 + 2 * (base_depth_ + depth_);
    if (open.count == open.members.size()) open.members.emplace_back();
    auto& member = open.members[open.count++];
    member.key.assign(name);
    // The position is worked out before the text writer adds the separator, so both must agree on
    // its length. In an object at depth 1, a second key with 10 bytes already written has the
    // separator ",\n" plus two spaces, 4 bytes, and its quote stands at 14.
    member.begin = out_.size() + separator;
    text_.key(name);
}

void SortedTextWriter::end_object() {
    // Sorting comes before the closing line break and bracket, while the output still ends with
    // the last member's value, and before `depth_` drops, since the separator length depends on
    // it.
    if (!open_[depth_ - 1].in_key_order) sort_members(open_[depth_ - 1]);
    text_.end_object();
    --depth_;
}

void SortedTextWriter::sort_members(Open& open) {
    const std::span<const Member> members(open.members.data(), open.count);
    bool sorted = true;
    // One pass over neighbours is enough when the keys are already in order, because equal keys
    // then stand side by side. An empty object also counts as sorted and returns before
    // `members.front()` is reached.
    for (std::size_t i = 1; i < members.size(); ++i) {
        if (members[i - 1].key == members[i].key) usable_ = false;
        if (members[i].key < members[i - 1].key) sorted = false;
    }
    if (sorted) return;
    // Members are moved whole between the same separators; each keeps its own text.
    const std::size_t separator = 2 + 2 * (base_depth_ + depth_);
    const std::size_t begin = members.front().begin, end = out_.size();
    auto& spans = spans_;
    // Each span runs from a key's quote to the end of its value, without the separator that
    // follows. For keys b and a at 4 and 14 in 20 bytes of output, with a separator of 4, the
    // spans are 4 to 10 and 14 to 20.
    spans.resize(members.size());
    for (std::size_t i = 0; i < members.size(); ++i)
        spans[i] = {members[i].begin, i + 1 < members.size() ? members[i + 1].begin - separator : end};
    auto& order = order_;
    order.resize(members.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return members[a].key < members[b].key; });
    // Repeated keys that were apart in the written order are neighbours only now, so the check is
    // made again.
    for (std::size_t i = 1; i < order.size(); ++i)
        if (members[order[i - 1]].key == members[order[i]].key) usable_ = false;
    auto& sorted_text = sorted_text_;
    sorted_text.clear();
    sorted_text.reserve(end - begin);
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i > 0) {
            sorted_text += ',';
            sorted_text += '\n';
            sorted_text.append(separator - 2, ' ');
        }
        sorted_text.append(out_, spans[order[i]].first, spans[order[i]].second - spans[order[i]].first);
    }
    // The new text has the same length as the old: the same members and as many separators.
    // Positions recorded for enclosing objects therefore stay right, and inner objects, which
    // close first, move along already sorted.
    out_.replace(begin, end - begin, sorted_text);
}

// ---- generic value --------------------------------------------------------------------------

nlohmann::json& ValueWriter::place(nlohmann::json value) {
    // With no container open the value becomes the root, replacing an earlier one. Otherwise it
    // goes to the innermost container, and the returned reference to the stored value is what the
    // begin calls keep.
    if (open_.empty()) {
        root_ = std::move(value);
        return root_;
    }
    nlohmann::json& container = *open_.back();
    if (container.is_array()) {
        container.get_ref<nlohmann::json::array_t&>().push_back(std::move(value));
        return container.get_ref<nlohmann::json::array_t&>().back();
    }
    auto& object = container.get_ref<nlohmann::json::object_t&>();
    // A key written again replaces the earlier value, so the last one wins.
    auto [it, inserted] = object.insert_or_assign(std::move(pending_key_), std::move(value));
    pending_key_.clear();
    return it->second;
}

void ValueWriter::null() { place(nullptr); }
void ValueWriter::boolean(bool value) { place(value); }
void ValueWriter::u64(std::uint64_t value) { place(value); }
void ValueWriter::i64(std::int64_t value) {
    // Non-negative integers are held as unsigned, as the text reader holds them.
    if (value >= 0) {
        place(static_cast<std::uint64_t>(value));
    } else {
        place(value);
    }
}
void ValueWriter::f32(float value) { f64(static_cast<double>(value)); }
// NaN and the infinities become null; `f32` widens its value and comes through here too.
void ValueWriter::f64(double value) {
    if (std::isfinite(value)) {
        place(value);
    } else {
        place(nullptr);
    }
}
void ValueWriter::string(std::string_view text) { place(std::string(text)); }
// The pointer stays valid while the container is open: only the innermost container grows, so the
// array or object holding this one takes no new elements until it is closed.
void ValueWriter::begin_array() { open_.push_back(&place(nlohmann::json::array())); }
void ValueWriter::end_array() { open_.pop_back(); }
void ValueWriter::begin_object() { open_.push_back(&place(nlohmann::json::object())); }
// The name is only held until the next `place` in an object uses it up, so a second key before a
// value would replace the first.
void ValueWriter::key(std::string_view name) { pending_key_.assign(name); }
void ValueWriter::end_object() { open_.pop_back(); }
void ValueWriter::value(const nlohmann::json& value) { place(value); }

}  // namespace json
