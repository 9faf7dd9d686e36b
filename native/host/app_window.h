#pragma once
#include <gtk/gtk.h>

#include <memory>

#include "app_context.h"
#include "bridge.h"
#include "signal_connection.h"

namespace quarlon {

/** The one window "main": undecorated, the web view, the bridge and the injected object. */
class AppWindow {
 public:
  AppWindow(GtkApplication* app, const AppConfig& config, bridge::Dispatcher& dispatcher, http::Transport& transport,
            bool automation);
  AppWindow(const AppWindow&) = delete;
  AppWindow& operator=(const AppWindow&) = delete;

  Bridge& bridge() { return *bridge_; }
  void present();
  /** Brings the window to the front and gives it the focus. */
  void raise();

 private:
  static WebKitWebContext* createWebContext(bool automation);

  GtkWindow* window_ = nullptr;    // owned by the application
  WebKitWebView* view_ = nullptr;  // owned by the window
  std::unique_ptr<Bridge> bridge_;
  std::string startUri_;
  int width_ = 0;
  int height_ = 0;
  SignalConnection resized_;  // declared last: disconnected before the bridge it calls goes
};

}  // namespace quarlon
