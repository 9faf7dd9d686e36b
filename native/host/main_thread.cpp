#include "main_thread.h"

#include <glib.h>

#include "thread_handoff.h"

namespace quarlon {

void runOnMainThread(std::function<void()> fn) {
  // Always queued as a source of the default context: g_main_context_invoke would run
  // the function right away on the calling thread whenever no loop holds the context
  // (before start-up finished, or after the window closed).
  auto* boxed = new std::function<void()>(std::move(fn));
  handOver(boxed);
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        takeOver(data);
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed,
      [](gpointer data) {
        takeOver(data);  // also when the source goes without having run
        delete static_cast<std::function<void()>*>(data);
      });
}

}  // namespace quarlon
