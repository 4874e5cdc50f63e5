// TList: a doubly linked list of object references in insertion order.
//
// A walk may remove any element (the current one or another) and may append: an
// element appended during a walk is visited by it. Removed links keep a strong link
// back toward the list, so an enumerator parked on a removed link always finds its way
// to the next live one.
#pragma once

#include <cstddef>
#include <iterator>
#include <utility>

#include "platform/object.h"

template <class T>
class TList;

template <class T>
class TLink {
 public:
  TLink() = default;
  TLink(const TLink&) = delete;
  TLink& operator=(const TLink&) = delete;
  // A walk parked on the last link while the list is emptied from the back holds a
  // chain of removed links as long as the list was: let it go one link at a time, not
  // by one nested destructor per link.
  ~TLink() {
    Ref<TLink> behind = std::move(removedPrev_);
    while (behind && behind.use_count() == 1) behind = std::move(behind->removedPrev_);
  }

  const Ref<T>& Value() const { return value_; }
  bool IsRemoved() const { return removed_; }
  // Removes this link from its list (nothing when it is already out).
  void Remove();

 private:
  friend class TList<T>;
  Ref<T> value_;
  Ref<TLink> next_;           // live links only
  TLink* prev_ = nullptr;     // live links only
  Ref<TLink> removedPrev_;    // set on removal: where a parked enumerator resumes
  TList<T>* list_ = nullptr;
  bool removed_ = false;
  bool sentinel_ = false;
};

template <class T>
class TListEnum {
 public:
  using iterator_category = std::forward_iterator_tag;
  using value_type = Ref<T>;
  using difference_type = std::ptrdiff_t;
  using pointer = const Ref<T>*;
  using reference = const Ref<T>&;

  TListEnum() = default;
  explicit TListEnum(Ref<TLink<T>> link) : link_(std::move(link)) {}

  reference operator*() const { return link_->Value(); }
  pointer operator->() const { return &link_->Value(); }
  TListEnum& operator++() {
    link_ = TList<T>::NextLive(link_);
    return *this;
  }
  bool operator==(const TListEnum& other) const { return link_ == other.link_; }
  bool operator!=(const TListEnum& other) const { return link_ != other.link_; }
  const Ref<TLink<T>>& Link() const { return link_; }

 private:
  Ref<TLink<T>> link_;
};

template <class T>
class TList {
 public:
  TList() : head_(std::make_shared<TLink<T>>()) {
    head_->sentinel_ = true;
    head_->list_ = this;
    tail_ = head_.get();
  }
  ~TList() { Clear(); }
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;

  Ref<TLink<T>> AddLast(Ref<T> value) { return InsertAfter(tail_, std::move(value)); }
  Ref<TLink<T>> AddFirst(Ref<T> value) { return InsertAfter(head_.get(), std::move(value)); }

  // Removes the first link holding an equal value; 1 when one was found.
  int Remove(const Ref<T>& value) {
    for (TLink<T>* l = head_->next_.get(); l; l = l->next_.get()) {
      if (l->value_ == value) {
        Unlink(l);
        return 1;
      }
    }
    return 0;
  }
  int Contains(const Ref<T>& value) const {
    for (TLink<T>* l = head_->next_.get(); l; l = l->next_.get())
      if (l->value_ == value) return 1;
    return 0;
  }
  int Count() const { return count_; }
  bool IsEmpty() const { return count_ == 0; }
  Ref<T> First() const { return head_->next_ ? head_->next_->value_ : nullptr; }
  Ref<T> Last() const { return tail_ != head_.get() ? tail_->value_ : nullptr; }
  Ref<T> RemoveFirst() {
    if (!head_->next_) return nullptr;
    Ref<T> v = head_->next_->value_;
    Unlink(head_->next_.get());
    return v;
  }
  Ref<T> RemoveLast() {
    if (tail_ == head_.get()) return nullptr;
    Ref<T> v = tail_->value_;
    Unlink(tail_);
    return v;
  }
  // The value at a 0-based index, Null outside the list.
  Ref<T> ValueAtIndex(int index) const {
    int i = 0;
    for (TLink<T>* l = head_->next_.get(); l; l = l->next_.get(), ++i)
      if (i == index) return l->value_;
    return nullptr;
  }
  void Clear() {
    while (head_->next_) Unlink(head_->next_.get());
  }

  TListEnum<T> begin() const { return TListEnum<T>(head_->next_); }
  TListEnum<T> end() const { return TListEnum<T>(); }

  // The live link after this one; for a removed link, the live link after the
  // nearest live link it stood behind.
  static Ref<TLink<T>> NextLive(const Ref<TLink<T>>& link) {
    if (!link) return nullptr;
    if (!link->removed_) return link->next_;
    TLink<T>* l = link.get();
    while (l->removed_) l = l->removedPrev_.get();
    return l->next_;
  }

 private:
  friend class TLink<T>;

  Ref<TLink<T>> InsertAfter(TLink<T>* at, Ref<T> value) {
    auto link = std::make_shared<TLink<T>>();
    link->value_ = std::move(value);
    link->list_ = this;
    link->prev_ = at;
    link->next_ = at->next_;
    if (link->next_) link->next_->prev_ = link.get();
    else tail_ = link.get();
    at->next_ = link;
    ++count_;
    return link;
  }

  void Unlink(TLink<T>* l) {
    TLink<T>* prev = l->prev_;
    // Keep the previous link alive for enumerators parked on l.
    l->removedPrev_ = prev->sentinel_ ? head_ : SharedOf(prev);
    l->removed_ = true;
    l->list_ = nullptr;
    Ref<TLink<T>> self = prev->next_;  // holds l while we relink
    prev->next_ = l->next_;
    if (l->next_) l->next_->prev_ = prev;
    else tail_ = prev;
    l->next_ = nullptr;
    l->prev_ = nullptr;
    --count_;
  }

  Ref<TLink<T>> SharedOf(TLink<T>* l) const {
    return l->prev_ ? l->prev_->next_ : head_->next_;
  }

  Ref<TLink<T>> head_;
  TLink<T>* tail_;
  int count_ = 0;
};

template <class T>
void TLink<T>::Remove() {
  if (!removed_ && list_) list_->Unlink(this);
}

template <class T>
Ref<TList<T>> NewList() {
  return std::make_shared<TList<T>>();
}
