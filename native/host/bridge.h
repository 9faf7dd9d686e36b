#pragma once
// Receives the injected object's messages and answers them: commands through the
// dispatcher, window controls on the window, HTTP operations through the transport.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "dispatcher.h"
#include "http_transport.h"
#include "signal_connection.h"
#include "update_service.h"

namespace quarlon {

/** Page URLs the bridge answers; anything else the web view shows gets no access. */
inline constexpr const char* APP_ORIGIN = "quarlon://app";

class Bridge {
 public:
  Bridge(GtkWindow* window, WebKitWebView* view, bridge::Dispatcher& dispatcher, http::Transport& transport);
  Bridge(const Bridge&) = delete;
  Bridge& operator=(const Bridge&) = delete;

  /** Hands a value to a page channel; main thread only. */
  void deliverToChannel(std::uint64_t channelId, const bridge::Json& value);
  /** Tells the page that the window's size changed. */
  void notifyResized();
  /** Called once, right after the page's first command call was answered. */
  void onFirstCommandAnswered(std::function<void()> callback) { firstAnswer_ = std::move(callback); }
  /** Answers the page's `updater` calls; lives longer than the window. */
  void setUpdateService(UpdateService* updates) { updates_ = updates; }

 private:
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
  void handle(const bridge::Json& message, std::function<void(bridge::CommandResult)> answer);
  void handleWindow(const std::string& op, std::function<void(bridge::CommandResult)> answer);
  void handleHttp(const bridge::Json& message, std::function<void(bridge::CommandResult)> answer);
  bool fromOwnApplication() const;

  GtkWindow* window_;
  WebKitWebView* view_;
  bridge::Dispatcher& dispatcher_;
  http::Transport& transport_;
  std::function<void()> firstAnswer_;
  UpdateService* updates_ = nullptr;
  SignalConnection messages_;
};

}  // namespace quarlon
