#pragma once
// Numbers no field can mean: not finite, or at a float's largest value (how the writers put an
// infinity down). `mend_unusable_numbers` gives each record field holding one its default, so a
// record read from a file never carries such a number further.
#include "json/record.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace json {

namespace unusable_detail {

template <class T>
struct is_vector : std::false_type {};
template <class T, class A>
struct is_vector<std::vector<T, A>> : std::true_type {};
template <class T>
struct is_array : std::false_type {};
template <class T, std::size_t N>
struct is_array<std::array<T, N>> : std::true_type {};
template <class T>
struct is_map : std::false_type {};
template <class K, class V, class C, class A>
struct is_map<std::map<K, V, C, A>> : std::true_type {};
template <class T>
struct is_pair : std::false_type {};
template <class A, class B>
struct is_pair<std::pair<A, B>> : std::true_type {};
template <class T>
struct is_variant : std::false_type {};
template <class... V>
struct is_variant<std::variant<V...>> : std::true_type {};

// A record whose alternatives live in a variant member `value` (a placement, a fill).
template <class T>
concept VariantHolder = requires(T& t) { t.value; } && is_variant<std::decay_t<decltype(std::declval<T&>().value)>>::value;

// Records somewhere inside: mended field by field rather than replaced whole.
template <class T>
constexpr bool has_records() {
    if constexpr (RecordType<T> || VariantHolder<T>) return true;
    else if constexpr (is_optional<T>::value || is_vector<T>::value || is_array<T>::value)
        return has_records<typename T::value_type>();
    else if constexpr (is_map<T>::value) return has_records<typename T::mapped_type>();
    else if constexpr (is_pair<T>::value) return has_records<typename T::first_type>() || has_records<typename T::second_type>();
    else return false;
}

template <class F>
bool unusable_float(F value) {
    return !std::isfinite(value) || std::fabs(value) >= std::numeric_limits<F>::max();
}

template <class T>
bool holds_unusable(const T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        return unusable_float(value);
    } else if constexpr (RecordType<T>) {
        bool found = false;
        detail::for_each_field<T>([&](const auto& field, std::size_t) { found = found || holds_unusable(value.*(field.member)); });
        return found;
    } else if constexpr (VariantHolder<T>) {
        return std::visit([](const auto& alternative) { return holds_unusable(alternative); }, value.value);
    } else if constexpr (is_optional<T>::value) {
        return value && holds_unusable(*value);
    } else if constexpr (is_vector<T>::value || is_array<T>::value) {
        if constexpr (std::is_same_v<T, std::vector<bool>>) return false;
        else return std::any_of(value.begin(), value.end(), [](const auto& element) { return holds_unusable(element); });
    } else if constexpr (is_map<T>::value) {
        return std::any_of(value.begin(), value.end(), [](const auto& entry) { return holds_unusable(entry.second); });
    } else if constexpr (is_pair<T>::value) {
        return holds_unusable(value.first) || holds_unusable(value.second);
    } else {
        return false;
    }
}

template <class T>
void mend_numbers(T& value);

// A record's field holding a number it can't mean takes the field's default (the record's when
// it is defaulted as a whole, none when optional, the type's empty value when it has none).
// Records inside are mended field by field, so the rest of them stays.
template <class R>
void mend_record(R& record) {
    detail::for_each_field<R>([&](const auto& field, std::size_t) {
        auto& member = record.*(field.member);
        using M = std::decay_t<decltype(member)>;
        if (!holds_unusable(member)) return;
        if constexpr (has_records<M>()) {
            mend_numbers(member);
        } else if (field.missing == Missing::own_default) {
            member = field.fallback;
        } else if constexpr (detail::WholeDefault<R>) {
            member = detail::record_default_of<R>().*(field.member);
        } else {
            member = M{};
        }
    });
}

template <class T>
void mend_numbers(T& value) {
    if constexpr (std::is_floating_point_v<T>) {
        if (unusable_float(value)) value = T(0);
    } else if constexpr (RecordType<T>) {
        mend_record(value);
    } else if constexpr (VariantHolder<T>) {
        std::visit([](auto& alternative) { mend_numbers(alternative); }, value.value);
    } else if constexpr (is_optional<T>::value) {
        if (value) mend_numbers(*value);
    } else if constexpr (is_vector<T>::value || is_array<T>::value) {
        if constexpr (!std::is_same_v<T, std::vector<bool>>)
            for (auto& element : value) mend_numbers(element);
    } else if constexpr (is_map<T>::value) {
        for (auto& entry : value) mend_numbers(entry.second);
    } else if constexpr (is_pair<T>::value) {
        mend_numbers(value.first);
        mend_numbers(value.second);
    }
}

}  // namespace unusable_detail

template <class T>
void mend_unusable_numbers(T& value) {
    unusable_detail::mend_numbers(value);
}

}  // namespace json
