#include "main_thread.h"

#include <glib.h>

namespace quarlon {

void runOnMainThread(std::function<void()> fn) {
  // Always queued as a source of the default context: g_main_context_invoke would run
  // the function right away on the calling thread whenever no loop holds the context
  // (before start-up finished, or after the window closed).
  auto* boxed = new std::function<void()>(std::move(fn));
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::function<void()>*>(data))();
        return G_SOURCE_REMOVE;
      },
      boxed, [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

}  // namespace quarlon
