#pragma once
// A value or an error: machine code returns these and only the interrupt
// handlers turn an error into carry and AX.

#include <cassert>
#include <utility>
#include <variant>

namespace txpc::machine {

template <class E>
struct Failure {
  E error;
};

template <class E>
Failure<E> Fail(E error) {
  return Failure<E>{error};
}

template <class T, class E>
class [[nodiscard]] Result {
 public:
  Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
  Result(Failure<E> failure) : state_(std::in_place_index<1>, failure.error) {}

  bool Ok() const { return state_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  T& Value() {
    assert(Ok());
    return std::get<0>(state_);
  }
  const T& Value() const {
    assert(Ok());
    return std::get<0>(state_);
  }
  T& operator*() { return Value(); }
  const T& operator*() const { return Value(); }
  T* operator->() { return &Value(); }
  const T* operator->() const { return &Value(); }

  E Error() const {
    assert(!Ok());
    return std::get<1>(state_);
  }

 private:
  std::variant<T, E> state_;
};

// Result of an operation that only succeeds or fails.
struct Done {};

}  // namespace txpc::machine
