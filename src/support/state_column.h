#pragma once
// Named access to the columns of the current game state.
//
// The tables of a game belong to one world's state object, never to the
// program: two worlds can live side by side (a staged load, a server
// checking an upload, a test running two games). Code names a column as it
// always has (`Rail::m_typ[n]`), but that name is a stateless constant that
// resolves, on each use, to the column of the state that is current (see
// current_state.h). Code that runs hot may take the tables object once
// (`railStore()`) and index its members directly.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace tetsuro {

// A vector column: `Get` returns the tables object, `Member` is the column.
template <auto Get, auto Member>
struct StateVector {
    using Vec = std::remove_reference_t<decltype(Get().*Member)>;
    using value_type = typename Vec::value_type;
    using size_type = typename Vec::size_type;
    using iterator = typename Vec::iterator;
    using const_iterator = typename Vec::const_iterator;

    constexpr StateVector() = default;
    // A copy would be a second name, not a copy of the column: write
    // `.vec()` to copy the data.
    StateVector(const StateVector&) = delete;

    Vec& vec() const { return Get().*Member; }
    operator Vec&() const { return vec(); }

    decltype(auto) operator[](size_type i) const { return vec()[i]; }
    size_type size() const { return vec().size(); }
    bool empty() const { return vec().empty(); }
    auto begin() const { return vec().begin(); }
    auto end() const { return vec().end(); }
    auto data() const { return vec().data(); }
    decltype(auto) front() const { return vec().front(); }
    decltype(auto) back() const { return vec().back(); }
    template <class... A>
    void resize(A&&... a) const { vec().resize(std::forward<A>(a)...); }
    template <class... A>
    void assign(A&&... a) const { vec().assign(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) insert(A&&... a) const { return vec().insert(std::forward<A>(a)...); }
    template <class... A>
    decltype(auto) erase(A&&... a) const { return vec().erase(std::forward<A>(a)...); }
    template <class A>
    void push_back(A&& a) const { vec().push_back(std::forward<A>(a)); }
    template <class... A>
    decltype(auto) emplace_back(A&&... a) const { return vec().emplace_back(std::forward<A>(a)...); }
    void pop_back() const { vec().pop_back(); }
    void clear() const { vec().clear(); }
    void reserve(size_type n) const { vec().reserve(n); }
    void shrink_to_fit() const { vec().shrink_to_fit(); }
    void swap(Vec& o) const { vec().swap(o); }
    friend bool operator==(const StateVector& a, const Vec& b) { return a.vec() == b; }
    friend bool operator==(const StateVector& a, const StateVector& b) { return a.vec() == b.vec(); }

    const StateVector& operator=(const Vec& o) const {
        vec() = o;
        return *this;
    }
    const StateVector& operator=(Vec&& o) const {
        vec() = std::move(o);
        return *this;
    }
};

// A single value of the current state.
template <auto Get, auto Member>
struct StateValue {
    using T = std::remove_reference_t<decltype(Get().*Member)>;
    constexpr StateValue() = default;
    StateValue(const StateValue&) = delete;

    T& ref() const { return Get().*Member; }
    T get() const { return Get().*Member; }
    operator T&() const { return ref(); }
    template <class U>
    const StateValue& operator=(U&& v) const {
        ref() = std::forward<U>(v);
        return *this;
    }
    template <class U>
    T& operator+=(U v) const { return ref() += v; }
    template <class U>
    T& operator-=(U v) const { return ref() -= v; }
    T& operator++() const { return ++ref(); }
    T operator++(int) const { return ref()++; }
    T& operator--() const { return --ref(); }
    T operator--(int) const { return ref()--; }
};

}  // namespace tetsuro
