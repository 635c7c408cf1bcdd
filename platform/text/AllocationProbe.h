#pragma once

// The allocation points of the texts and the tree ask this probe before they
// allocate, so that tests can make one allocation fail at a time and prove
// that a failure leaves everything as it was. Without a probe (always, but in
// such tests) nothing fails that memory itself does not.
namespace allocation_probe {

using FailurePredicate = bool (*)() noexcept;

// Null removes the probe.
void Install(FailurePredicate shouldFail) noexcept;
// Throws std::bad_alloc if the probe says this allocation fails.
void Check();

} // namespace allocation_probe
