#pragma once
// The page's unanswered messages. WebKit and script-engine objects are not thread-safe:
// every reply and its script context is taken, answered and released here, on the main
// thread, and work elsewhere (worker pool, transport thread) carries only plain data and
// the reply's id.
#include <webkit2/webkit2.h>

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "dispatcher.h"

namespace quarlon {

class PendingReplies {
 public:
  PendingReplies() = default;
  PendingReplies(const PendingReplies&) = delete;
  PendingReplies& operator=(const PendingReplies&) = delete;

  /**
   * Keeps `reply` until it is answered and returns the one answer for it. The answer
   * holds no WebKit object, so copies may live and die on any thread; it must be
   * called on the main thread, and does nothing once the table is gone.
   */
  static std::function<void(bridge::CommandResult)> keep(const std::shared_ptr<PendingReplies>& table,
                                                         WebKitScriptMessageReply* reply, JSCContext* context);

  /** Answers every waiting reply with `error`: their page has gone. */
  void answerAll(const std::string& error);

 private:
  struct ReplyDeleter {
    void operator()(WebKitScriptMessageReply* reply) const { webkit_script_message_reply_unref(reply); }
  };
  struct Entry {
    std::unique_ptr<WebKitScriptMessageReply, ReplyDeleter> reply;
    std::unique_ptr<JSCContext, decltype(&g_object_unref)> context{nullptr, g_object_unref};
  };

  void answer(std::uint64_t id, bridge::CommandResult result);

  std::uint64_t lastId_ = 0;
  std::map<std::uint64_t, Entry> entries_;
};

}  // namespace quarlon
