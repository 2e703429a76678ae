#pragma once
// Handing the model an edited copy without moving what it holds. Panels draw from references into
// the show (the shot being edited, the row being drawn) while they ask for changes; when an edit
// handed back keeps a list's length, each element takes its new value where it is, so those
// references stay good, as they did when the show was edited in place. A list whose length
// changed is replaced whole, as an edit in place that added or removed an element would have.
#include <utility>
#include <vector>

namespace app {

template <class T, class AssignOne>
void assign_keeping_places(std::vector<T>& into, std::vector<T>&& from, AssignOne&& assign_one) {
    if (into.size() != from.size()) {
        into = std::move(from);
        return;
    }
    for (std::size_t i = 0; i < into.size(); ++i)
        if (!(into[i] == from[i])) assign_one(into[i], std::move(from[i]));
}

template <class T>
void assign_keeping_places(std::vector<T>& into, std::vector<T>&& from) {
    assign_keeping_places(into, std::move(from), [](T& to, T&& value) { to = std::move(value); });
}

// A whole that holds a list (a row its shots, a rundown its cues): the list keeps its places,
// the rest is assigned.
template <class Whole, class T>
void assign_whole_keeping_places(Whole& into, Whole&& from, std::vector<T> Whole::*list) {
    std::vector<T> items = std::move(from.*list);
    from.*list = std::move(into.*list);
    into = std::move(from);
    assign_keeping_places(into.*list, std::move(items));
}

}  // namespace app
