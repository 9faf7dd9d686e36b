#pragma once
// A GObject signal handler owned like any other resource: disconnected when its owner
// goes, so a callback never reaches a C++ object that no longer exists.
#include <glib-object.h>

namespace quarlon {

class SignalConnection {
 public:
  SignalConnection() = default;
  /** Connects `handler` with `data`; keeps `instance` alive until the handler is disconnected. */
  SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data);
  ~SignalConnection();
  SignalConnection(SignalConnection&& other) noexcept;
  SignalConnection& operator=(SignalConnection&& other) noexcept;
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;

  /** Disconnects now; the object may already have dropped the handler (a destroyed widget). */
  void disconnect();

 private:
  GObject* instance_ = nullptr;
  gulong handlerId_ = 0;
};

}  // namespace quarlon
