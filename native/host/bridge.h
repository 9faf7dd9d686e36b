#pragma once
// Receives the injected object's messages and answers them: commands through the
// dispatcher, window controls on the window, HTTP operations through the transport.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string>

#include "dispatcher.h"
#include "http_transport.h"
#include "pending_replies.h"
#include "signal_connection.h"
#include "update_service.h"

namespace quarlon {

class Bridge {
 public:
  /** `pageKey` is the secret the injected object sends with every message (see bridgeScript). */
  Bridge(GtkWindow* window, WebKitWebView* view, std::string pageKey, bridge::Dispatcher& dispatcher,
         http::Transport& transport);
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
  static void onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self);
  void handle(const bridge::Json& message, std::function<void(bridge::CommandResult)> answer);
  void handleWindow(const std::string& op, std::function<void(bridge::CommandResult)> answer);
  void handleHttp(const bridge::Json& message, std::function<void(bridge::CommandResult)> answer);
  bool fromOwnApplication(const bridge::Json& message) const;

  GtkWindow* window_;
  WebKitWebView* view_;
  std::string pageKey_;
  bridge::Dispatcher& dispatcher_;
  http::Transport& transport_;
  std::function<void()> firstAnswer_;
  UpdateService* updates_ = nullptr;
  std::shared_ptr<PendingReplies> replies_ = std::make_shared<PendingReplies>();
  SignalConnection messages_;  // declared last: no message arrives once the table is gone
  SignalConnection loads_;
};

}  // namespace quarlon
