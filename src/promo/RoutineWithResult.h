#pragma once
// Runs a stepwise routine on its owner and keeps the last value it produced:
//
//   auto r = std::make_shared<RoutineWithResult<bool>>();
//   co_await r->Start(*this, downloadImage(i, r));   // the routine calls r->Produce(...)
//   if (!r->result) ...
//
// Hold it by shared_ptr: the routine keeps a share, so neither side dangles
// if the other stops first.

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace rifle {

template <class T>
class RoutineWithResult {
public:
    T result{};
    void Produce(T value) { result = std::move(value); }
    // Starts `routine` on `owner`; co_await the id to wait for its end.
    RoutineId Start(Component& owner, Routine routine) { return coroutine = owner.StartCoroutine(std::move(routine)); }
    RoutineId coroutine;
};

}  // namespace rifle
