/*
 * Receives the injected object's messages and routes them to the dispatcher, the window or the
 * HTTP transport. Each message must be a string of one JSON object, nest no deeper than the limit,
 * carry the page key and come while the view shows an app address. Otherwise it is answered with
 * an error. Replies go through the shared PendingReplies table; a new page load cancels all
 * transport work and answers every open reply. Transport results arrive on another thread and are
 * moved to the main thread by onMain before they are answered.
 */
#include "bridge.h"

#include <memory>
#include <utility>

#include "asset_scheme.h"
#include "base64.h"
#include "bridge_script.h"
#include "json_depth.h"
#include "main_thread.h"

namespace quarlon {

namespace {

using bridge::CommandResult;
using bridge::Json;
using Answer = std::function<void(CommandResult)>;

// Deeper messages are refused before parsing; the page's own messages nest a few levels.
constexpr std::size_t MAX_MESSAGE_DEPTH = 64;

/**
 * Transport callbacks come from the transport thread; answers go out on the main thread.
 * Both copies of `fn` may be released on either thread: it carries plain data only.
 */
template <class T>
std::function<void(T)> onMain(std::function<void(T)> fn) {
  // The inner task takes its own copy of `fn`, so the wrapper stays usable if the transport calls
  // it again.
  return [fn = std::move(fn)](T value) mutable {
    runOnMainThread([fn, value = std::move(value)]() mutable { fn(std::move(value)); });
  };
}

// "method", "url", "headers" and "bodyBase64" must all be present; a null body means no body. A
// missing key or a wrongly typed field throws, and the catch turns that into one generic error.
std::expected<http::Request, std::string> decodeRequest(const Json& json) {
  try {
    http::Request request;
    request.method = json.at("method").get<std::string>();
    request.url = json.at("url").get<std::string>();
    for (const auto& pair : json.at("headers")) {
      // Each header must be an array whose first two elements are strings; any further elements
      // are ignored.
      request.headers.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    }
    const auto& body = json.at("bodyBase64");
    if (!body.is_null()) {
      auto bytes = devices::decodeBase64(body.get<std::string>());
      if (!bytes) return std::unexpected("Ungültiger Anfrageinhalt: " + bytes.error());
      request.body = std::move(*bytes);
    }
    // An absent timeout or size limit becomes 0. A present value of the wrong type throws and is
    // caught below.
    request.timeoutMs = json.value("timeoutMs", std::uint64_t{0});
    request.maxBytes = json.value("maxBytes", std::uint64_t{0});
    return request;
  } catch (const Json::exception&) {
    return std::unexpected("Ungültige HTTP-Anfrage");
  }
}

}  // namespace

Bridge::Bridge(GtkWindow* window, WebKitWebView* view, std::string pageKey, bridge::Dispatcher& dispatcher,
               http::Transport& transport)
    : window_(window), view_(view), pageKey_(std::move(pageKey)), dispatcher_(dispatcher), transport_(transport) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  // The handler is registered in the default script world with reply support; the signal detail
  // "quarlon" below must equal BRIDGE_HANDLER_NAME, or no message is delivered.
  webkit_user_content_manager_register_script_message_handler_with_reply(content, BRIDGE_HANDLER_NAME, nullptr);
  messages_ = SignalConnection(content, "script-message-with-reply-received::quarlon", G_CALLBACK(onMessage), this);
  loads_ = SignalConnection(view_, "load-changed", G_CALLBACK(onLoadChanged), this);
}

void Bridge::onLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  // Only the start of a load acts; later stages of the same load change nothing.
  if (event != WEBKIT_LOAD_STARTED) return;
  // A new document replaces the page: what the old one still waited for (event streams
  // included) is ended, and its replies and script contexts are released.
  auto* bridge = static_cast<Bridge*>(self);
  bridge->transport_.cancelAll();
  bridge->replies_->answerAll("Seite wurde neu geladen");
}

// Always returns TRUE: every path below answers the reply itself, either at once or later through
// `answer`.
gboolean Bridge::onMessage(WebKitUserContentManager*, JSCValue* value, WebKitScriptMessageReply* reply, gpointer self) {
  auto* bridge = static_cast<Bridge*>(self);
  // The reply is stored first, so each early rejection below can answer through it.
  Answer answer = PendingReplies::keep(bridge->replies_, reply, jsc_value_get_context(value));
  // Every message of the injected object is one JSON text; nothing else is even read.
  g_autofree gchar* text = jsc_value_is_string(value) ? jsc_value_to_string(value) : nullptr;
  // Nesting is checked on the raw text, so deeply nested input never reaches the parser.
  if (text == nullptr || !jsonNestingWithin(text, MAX_MESSAGE_DEPTH)) {
    answer(std::unexpected("Ungültige Nachricht"));
    return TRUE;
  }
  // With exceptions disabled, malformed text parses to a discarded value, which is not an object
  // and is rejected just below.
  Json message = Json::parse(text, nullptr, false);
  if (!message.is_object()) {
    answer(std::unexpected("Ungültige Nachricht"));
    return TRUE;
  }
  if (!bridge->fromOwnApplication(message)) {
    answer(std::unexpected("Kein Zugriff"));
    return TRUE;
  }
  try {
    // Reading a field of the wrong type inside handle throws Json::exception, which is answered
    // here as an invalid message.
    bridge->handle(message, answer);
  } catch (const Json::exception&) {
    answer(std::unexpected("Ungültige Nachricht"));
  }
  return TRUE;
}

bool Bridge::fromOwnApplication(const Json& message) const {
  // The message handler exists in every frame; only the injected object in the app's
  // main frame knows the page key.
  const auto key = message.find("key");
  // A missing key, a non-string key or any other value is refused.
  if (key == message.end() || !key->is_string() || key->get_ref<const std::string&>() != pageKey_) return false;
  const gchar* uri = webkit_web_view_get_uri(view_);
  // The key alone is not enough: the view's current document must also be at the app's address.
  return isAppAddress(uri);
}

void Bridge::handle(const Json& message, Answer answer) {
  const std::string kind = message.value("kind", "");
  if (kind == "invoke") {
    const auto command = message.find("command");
    if (command == message.end() || !command->is_string()) {
      answer(std::unexpected("Ungültige Nachricht"));
      return;
    }
    // std::exchange clears the hook, so only the first command call gets it. It runs right after
    // that call's answer, which for a slow command may be well after dispatch.
    if (firstAnswer_) {
      answer = [answer = std::move(answer), first = std::exchange(firstAnswer_, nullptr)](CommandResult result) {
        answer(std::move(result));
        first();
      };
    }
    // A call without "args" is dispatched with an empty object.
    dispatcher_.dispatch(command->get<std::string>(), message.value("args", Json::object()), std::move(answer));
  } else if (kind == "window") {
    handleWindow(message.value("op", ""), std::move(answer));
  } else if (kind == "http") {
    handleHttp(message, std::move(answer));
  } else if (kind == "updater" && updates_ != nullptr) {
    updates_->handle(message, std::move(answer));
  } else {
    answer(std::unexpected("Ungültige Nachricht"));
  }
}

// Each action op answers null once it is done; only "isMaximized" answers with a value, and
// unknown ops answer with an error.
void Bridge::handleWindow(const std::string& op, Answer answer) {
  if (op == "minimize") {
    gtk_window_iconify(window_);
  } else if (op == "toggleMaximize") {
    if (gtk_window_is_maximized(window_)) {
      gtk_window_unmaximize(window_);
    } else {
      gtk_window_maximize(window_);
    }
  } else if (op == "close") {
    gtk_window_close(window_);
  } else if (op == "isMaximized") {
    answer(Json(static_cast<bool>(gtk_window_is_maximized(window_))));
    return;
  } else if (op == "startDrag") {
    // The drag starts at the pointer's current position on the default seat, with button 1, the
    // primary button the page script checks for.
    GdkSeat* seat = gdk_display_get_default_seat(gtk_widget_get_display(GTK_WIDGET(window_)));
    gint x = 0;
    gint y = 0;
    gdk_device_get_position(gdk_seat_get_pointer(seat), nullptr, &x, &y);
    gtk_window_begin_move_drag(window_, 1, x, y, GDK_CURRENT_TIME);
  } else {
    answer(std::unexpected("Unbekannte Fensteroperation"));
    return;
  }
  answer(Json(nullptr));
}

void Bridge::handleHttp(const Json& message, Answer answer) {
  const std::string op = message.value("op", "");
  // A missing id reads as 0.
  const auto id = [&](const char* name) { return message.value(name, std::uint64_t{0}); };
  if (op == "open") {
    auto request = decodeRequest(message.value("request", Json::object()));
    if (!request) return answer(std::unexpected(request.error()));
    auto requestId = transport_.open(std::move(*request));
    if (!requestId) return answer(std::unexpected(requestId.error()));
    // "open" is answered at once with the new request id; "send" and "readChunk" are answered
    // later from the transport's callbacks.
    answer(Json(*requestId));
  } else if (op == "send") {
    transport_.send(id("requestId"), onMain<std::expected<http::ResponseHead, std::string>>(
                                         [answer](std::expected<http::ResponseHead, std::string> head) {
                                           if (!head) return answer(std::unexpected(head.error()));
                                           Json headers = Json::array();
                                           for (const auto& [name, value] : head->headers) {
                                             headers.push_back({name, value});
                                           }
                                           // Headers go out as [name, value] pairs in their
                                           // received order; `bodyId` is what the page passes to
                                           // readChunk.
                                           answer(Json{{"status", head->status},
                                                       {"statusText", head->statusText},
                                                       {"url", head->url},
                                                       {"headers", headers},
                                                       {"bodyId", head->bodyId}});
                                         }));
  } else if (op == "readChunk") {
    transport_.readChunk(
        id("bodyId"),
        onMain<std::expected<http::Chunk, std::string>>([answer](std::expected<http::Chunk, std::string> chunk) {
          if (!chunk) return answer(std::unexpected(chunk.error()));
          // The last byte flags the final chunk.
          answer(Json(devices::encodeBase64(chunk->data + char(chunk->final ? 1 : 0))));
        }));
  } else if (op == "cancelRequest") {
    transport_.cancelRequest(id("requestId"));
    // Cancels are answered with null at once, whatever the transport did.
    answer(Json(nullptr));
  } else if (op == "cancelBody") {
    transport_.cancelBody(id("bodyId"));
    answer(Json(nullptr));
  } else {
    answer(std::unexpected("Unbekannte HTTP-Operation"));
  }
}

void Bridge::deliverToChannel(std::uint64_t channelId, const Json& value) {
  // The replace handler swaps invalid UTF-8 for a replacement character instead of throwing. The
  // JSON text is inlined as a script argument, and the script's result is ignored.
  const std::string script = "window.__QUARLON__.__deliver(" + std::to_string(channelId) + "," +
                             value.dump(-1, ' ', false, Json::error_handler_t::replace) + ");";
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr, nullptr);
}

void Bridge::notifyResized() {
  // The existence check keeps this call harmless before the object is injected or while a new page
  // loads.
  webkit_web_view_evaluate_javascript(view_, "window.__QUARLON__ && window.__QUARLON__.__resized();", -1, nullptr,
                                      nullptr, nullptr, nullptr, nullptr);
}

}  // namespace quarlon
