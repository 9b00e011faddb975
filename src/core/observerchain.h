#pragma once
// Puts one more listener in front of an engine object's single observer.
#include <functional>

namespace hw {

template <class Event>
void ChainObserver(std::function<void(const Event&)>& observer, std::function<void(const Event&)> first) {
  observer = [first = std::move(first), next = std::move(observer)](const Event& e) {
    first(e);
    if (next) next(e);
  };
}

}  // namespace hw
