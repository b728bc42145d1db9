#pragma once
// A value, or the reason why there is none (the system's words, or the
// tool's): what lirenno-cli's steps give back instead of a flag and an
// error text beside it.
#include <optional>
#include <utility>

#include "text/text.h"

// The value of a step that gives nothing but success.
struct Done {};

template <typename T = Done>
class [[nodiscard]] Result {
 public:
  Result(T value) : value_(std::move(value)) {}
  static Result Failure(Text reason) {
    Result result;
    result.reason_ = std::move(reason);
    return result;
  }

  explicit operator bool() const { return value_.has_value(); }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }
  // Why there is no value; empty when there is one.
  const Text& reason() const { return reason_; }

 private:
  Result() = default;
  std::optional<T> value_;
  Text reason_;
};

// A failure of any result type: return Failure{"why"};
struct Failure {
  Text reason;
  template <typename T>
  operator Result<T>() const {
    return Result<T>::Failure(reason);
  }
};
