// Reference-counted objects: the handles every part of the game passes around.
// A back link (chip to cell) is a weak_ptr or a plain pointer whose owner outlives it.
#pragma once

#include <memory>
#include <utility>

template <class T>
using Ref = std::shared_ptr<T>;

template <class T>
using WeakRef = std::weak_ptr<T>;

// The root of every class that is ever downcast.
struct TObject {
  virtual ~TObject() = default;
};

template <class T, class... Args>
Ref<T> NewInstance(Args&&... args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// Null for a wrong class, as for a Null object.
template <class T, class U>
Ref<T> DowncastObject(const Ref<U>& object) {
  return std::dynamic_pointer_cast<T>(object);
}
