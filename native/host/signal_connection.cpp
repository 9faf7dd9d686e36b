/*
 * Ties one GObject signal handler to a C++ object's lifetime: the constructor takes a reference on
 * the instance and connects, disconnect() or the destructor releases both, and moves hand the pair
 * over so only one owner ever disconnects.
 */
#include "signal_connection.h"

#include <utility>

namespace quarlon {

SignalConnection::SignalConnection(gpointer instance, const char* signal, GCallback handler, gpointer data)
    : instance_(G_OBJECT(g_object_ref(instance))), handlerId_(g_signal_connect(instance, signal, handler, data)) {}

SignalConnection::~SignalConnection() { disconnect(); }

SignalConnection::SignalConnection(SignalConnection&& other) noexcept
    : instance_(std::exchange(other.instance_, nullptr)), handlerId_(std::exchange(other.handlerId_, 0)) {}

SignalConnection& SignalConnection::operator=(SignalConnection&& other) noexcept {
  if (this != &other) {
    // The handler this object already owns is released first; otherwise it would stay connected
    // with nothing left to disconnect it.
    disconnect();
    instance_ = std::exchange(other.instance_, nullptr);
    handlerId_ = std::exchange(other.handlerId_, 0);
  }
  return *this;
}

void SignalConnection::disconnect() {
  if (instance_ == nullptr) return;
  // Disposing a widget drops its handlers; the id is then no longer connected.
  if (g_signal_handler_is_connected(instance_, handlerId_)) g_signal_handler_disconnect(instance_, handlerId_);
  g_clear_object(&instance_);
  handlerId_ = 0;
}

}  // namespace quarlon
