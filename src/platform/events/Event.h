#pragma once
// Multicast callbacks. A handler subscribed as (receiver, member function) is
// removed by the same pair, so "remove, then add" never doubles a subscription;
// a lambda is removed through the token Add returned. Adding or removing while
// the event is being raised is safe: handlers added during a raise are called
// from the next raise on, removed ones are not called again.
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace kf {

using EventToken = std::uint64_t;

namespace detail {
inline EventToken NextEventToken() {
  static EventToken next = 1;
  return next++;
}
}  // namespace detail

template <class... Args>
class Event {
 public:
  using Fn = std::function<void(Args...)>;

  Event() = default;
  // Copying an event would copy its subscribers: that is never what a class wants.
  Event(const Event&) = delete;
  Event& operator=(const Event&) = delete;

  EventToken Add(Fn fn) {
    Handler h;
    h.token = detail::NextEventToken();
    h.fn = std::move(fn);
    handlers_.push_back(std::move(h));
    return handlers_.back().token;
  }

  template <class R, class M>
  EventToken Add(R* receiver, M method) {
    static_assert(sizeof(M) <= 16, "member function pointer too large");
    Handler h;
    h.token = detail::NextEventToken();
    h.receiver = receiver;
    std::memcpy(h.method.data(), &method, sizeof(M));
    h.fn = [receiver, method](Args... a) { (receiver->*method)(a...); };
    handlers_.push_back(std::move(h));
    return handlers_.back().token;
  }

  template <class R, class M>
  void Remove(R* receiver, M method) {
    std::array<char, 16> key{};
    std::memcpy(key.data(), &method, sizeof(M));
    for (auto& h : handlers_)
      if (!h.removed && h.receiver == receiver && h.method == key) {
        MarkRemoved(h);
        break;  // like C#'s -=: one subscription per removal
      }
    Compact();
  }

  void Remove(EventToken token) {
    for (auto& h : handlers_)
      if (!h.removed && h.token == token) MarkRemoved(h);
    Compact();
  }

  // Removes every handler whose receiver is this object (used when it is destroyed).
  void RemoveReceiver(const void* receiver) {
    for (auto& h : handlers_)
      if (!h.removed && h.receiver == receiver) MarkRemoved(h);
    Compact();
  }

  void Clear() {
    for (auto& h : handlers_) MarkRemoved(h);
    Compact();
  }

  void Invoke(Args... args) {
    ++raising_;
    const std::size_t n = handlers_.size();
    for (std::size_t i = 0; i < n && i < handlers_.size(); ++i) {
      if (handlers_[i].removed) continue;
      Fn fn = handlers_[i].fn;  // the vector may grow while the handler runs
      fn(args...);
    }
    --raising_;
    Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

  std::size_t Count() const {
    std::size_t c = 0;
    for (auto& h : handlers_) c += h.removed ? 0 : 1;
    return c;
  }
  bool Empty() const { return Count() == 0; }

 private:
  struct Handler {
    EventToken token = 0;
    const void* receiver = nullptr;
    std::array<char, 16> method{};
    Fn fn;
    bool removed = false;
  };
  void MarkRemoved(Handler& h) {
    h.removed = true;
    if (raising_ == 0) h.fn = nullptr;
  }
  void Compact() {
    if (raising_ != 0) return;
    std::erase_if(handlers_, [](const Handler& h) { return h.removed; });
  }

  std::vector<Handler> handlers_;
  int raising_ = 0;
};

}  // namespace kf
