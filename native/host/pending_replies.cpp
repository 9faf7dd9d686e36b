/*
 * Holds each unanswered page message under its own id, with references to its WebKit reply and
 * script context. `keep` returns a callback that answers by that id through a weak pointer, and
 * `answerAll` drains the table with one error. `answer` removes the entry before replying, so each
 * id is answered at most once.
 */
#include "pending_replies.h"

#include <utility>

namespace quarlon {

namespace {

/** JSON text for the page; invalid UTF-8 in a value is replaced rather than failing the answer. */
std::string toJsonText(const bridge::Json& value) {
  return value.dump(-1, ' ', false, bridge::Json::error_handler_t::replace);
}

}  // namespace

std::function<void(bridge::CommandResult)> PendingReplies::keep(const std::shared_ptr<PendingReplies>& table,
                                                                WebKitScriptMessageReply* reply, JSCContext* context) {
  // Ids start at 1 and only increase, so an id is never reused within one table.
  const std::uint64_t id = ++table->lastId_;
  Entry entry;
  entry.reply.reset(webkit_script_message_reply_ref(reply));
  entry.context.reset(JSC_CONTEXT(g_object_ref(context)));
  table->entries_.emplace(id, std::move(entry));
  // The weak pointer keeps the callback from holding the table alive; after the table is gone,
  // calling it does nothing.
  return [weak = std::weak_ptr<PendingReplies>(table), id](bridge::CommandResult result) {
    if (auto live = weak.lock()) live->answer(id, std::move(result));
  };
}

// Each answer erases the first entry, so the loop ends once the map is empty.
void PendingReplies::answerAll(const std::string& error) {
  while (!entries_.empty()) answer(entries_.begin()->first, std::unexpected(error));
}

void PendingReplies::answer(std::uint64_t id, bridge::CommandResult result) {
  // Extracting removes the entry first; a repeated call with the same id finds an empty node. The
  // references are dropped when `node` leaves scope.
  auto node = entries_.extract(id);
  if (node.empty()) return;  // answered already
  Entry& entry = node.mapped();
  if (result) {
    // Success goes back as a JSON string, which the page must parse.
    g_autoptr(JSCValue) text = jsc_value_new_string(entry.context.get(), toJsonText(*result).c_str());
    webkit_script_message_reply_return_value(entry.reply.get(), text);
  } else {
    webkit_script_message_reply_return_error_message(entry.reply.get(), result.error().c_str());
  }
}

}  // namespace quarlon
