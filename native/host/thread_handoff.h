#pragma once
// GLib's queues (idle sources, the thread pool) lock with futexes that ThreadSanitizer cannot
// see. Marking each hand-over of our own data through them tells it that what the sending
// thread wrote before the hand-over happens before the receiving thread's use; without the
// marks every such hand-over is reported as a data race. Nothing in other builds.

#if defined(__SANITIZE_THREAD__)
extern "C" void __tsan_acquire(void* address);
extern "C" void __tsan_release(void* address);
#endif

namespace quarlon {

/** Called by the sending thread just before `item` goes into a GLib queue. */
inline void handOver([[maybe_unused]] void* item) {
#if defined(__SANITIZE_THREAD__)
  __tsan_release(item);
#endif
}

/** Called by the receiving thread before it uses `item` taken from a GLib queue. */
inline void takeOver([[maybe_unused]] void* item) {
#if defined(__SANITIZE_THREAD__)
  __tsan_acquire(item);
#endif
}

}  // namespace quarlon
