#include "http_transport.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "url_scope.h"

namespace quarlon::http {
namespace {

constexpr std::string_view CANCELLED = "Request cancelled";
// Unread body bytes per response before the transfer is paused until the page reads.
constexpr std::size_t MAX_BUFFERED_BODY = 1 << 20;
// Upper bound of one idle wait; commands and shutdown wake the thread earlier.
constexpr int IDLE_WAIT_MS = 1000;
// Safety net for every request, the event stream included (its server sends a keep-alive
// every 15 s): a connection that carried less than a byte per second for a minute is dead.
constexpr long LOW_SPEED_BYTES_PER_SECOND = 1;
constexpr long LOW_SPEED_SECONDS = 60;
// TCP keep-alive finds a peer that vanished without closing while nothing is sent.
constexpr long KEEPALIVE_IDLE_SECONDS = 30;
constexpr long KEEPALIVE_INTERVAL_SECONDS = 15;

struct EasyDeleter {
  void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
using EasyPtr = std::unique_ptr<CURL, EasyDeleter>;
using MultiPtr = std::unique_ptr<CURLM, MultiDeleter>;
using SlistPtr = std::unique_ptr<curl_slist, SlistDeleter>;

void initCurlOnce() {
  static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)result;
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

bool hasHeader(const HeaderList& headers, std::string_view name) {
  return std::ranges::any_of(headers, [&](const auto& header) { return equalsIgnoreCase(header.first, name); });
}

// RFC 9110 token: methods and header names. Anything else could smuggle extra
// lines into the request.
bool isToken(std::string_view text) {
  constexpr std::string_view SPECIALS = "!#$%&'*+-.^_`|~";
  return !text.empty() && std::ranges::all_of(text, [&](unsigned char c) {
    return std::isalnum(c) || SPECIALS.find(static_cast<char>(c)) != std::string_view::npos;
  });
}

bool isHeaderValue(std::string_view text) {
  return text.find_first_of(std::string_view{"\r\n\0", 3}) == std::string_view::npos;
}

std::string_view trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// One request from open until its last answer. Touched only by the transport thread
// once it has been handed over.
struct Exchange {
  std::uint64_t id = 0;
  Request request;
  EasyPtr easy;
  SlistPtr headerList;
  char errorText[CURL_ERROR_SIZE] = {};
  bool inMulti = false;

  HeadCallback onHead;
  bool headComplete = false;
  ResponseHead head;

  std::uint64_t bodyId = 0;
  std::string unread;
  bool paused = false;
  std::uint64_t received = 0;  // body bytes so far, against request.maxBytes
  bool tooLarge = false;
  bool finished = false;
  std::string failure;  // set when the transfer ended with an error
  ChunkCallback onChunk;
};

// Collects the header block of the final response; 1xx interim blocks are dropped,
// and trailers after the final block are ignored.
void takeHeaderLine(Exchange& exchange, std::string_view line) {
  if (exchange.headComplete) return;
  if (line.starts_with("HTTP/")) {
    exchange.head.headers.clear();
    exchange.head.statusText.clear();
    const auto codeStart = line.find(' ');
    if (codeStart == std::string_view::npos) return;
    const std::string_view rest = line.substr(codeStart + 1);
    const auto reasonStart = rest.find(' ');
    exchange.head.statusText =
        reasonStart == std::string_view::npos ? "" : std::string{trim(rest.substr(reasonStart + 1))};
    return;
  }
  if (trim(line).empty()) {
    long status = 0;
    curl_easy_getinfo(exchange.easy.get(), CURLINFO_RESPONSE_CODE, &status);
    if (status >= 100 && status < 200 && status != 101) return;
    exchange.head.status = status;
    char* url = nullptr;
    curl_easy_getinfo(exchange.easy.get(), CURLINFO_EFFECTIVE_URL, &url);
    exchange.head.url = url ? url : exchange.request.url;
    exchange.headComplete = true;
    return;
  }
  if ((line.front() == ' ' || line.front() == '\t') && !exchange.head.headers.empty()) {
    auto& value = exchange.head.headers.back().second;
    value += ' ';
    value += trim(line);
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos) return;
  exchange.head.headers.emplace_back(std::string{trim(line.substr(0, colon))},
                                     std::string{trim(line.substr(colon + 1))});
}

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  takeHeaderLine(*static_cast<Exchange*>(user), std::string_view{data, size * count});
  return size * count;
}

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::uint64_t limit = exchange.request.maxBytes;
  if (limit != 0 && exchange.received + size * count > limit) {
    exchange.tooLarge = true;
    return 0;  // ends the transfer with a write error
  }
  if (exchange.unread.size() >= MAX_BUFFERED_BODY) {
    // curl keeps these bytes and hands them over again once the transfer resumes.
    exchange.paused = true;
    return CURL_WRITEFUNC_PAUSE;
  }
  exchange.unread.append(data, size * count);
  exchange.received += size * count;
  return size * count;
}

std::string failureText(const Exchange& exchange, CURLcode result) {
  if (exchange.tooLarge) {
    return "Antwort zu groß: mehr als " + std::to_string(exchange.request.maxBytes) + " Bytes";
  }
  if (result == CURLE_OPERATION_TIMEDOUT) {
    return std::string{TIMEOUT_ERROR_PREFIX} + ": Der Server hat nicht rechtzeitig geantwortet";
  }
  return exchange.errorText[0] ? exchange.errorText : curl_easy_strerror(result);
}

bool isSafeMethod(const std::string& method) { return method == "GET" || method == "HEAD" || method == "OPTIONS"; }

// POST, PUT and PATCH always carry a body, empty if need be, so that a length is sent.
bool carriesBody(const Request& request) {
  return request.method != "HEAD" &&
         (request.body || request.method == "POST" || request.method == "PUT" || request.method == "PATCH");
}

std::expected<SlistPtr, std::string> buildHeaderList(const Request& request) {
  SlistPtr list;
  const auto append = [&](const std::string& line) {
    curl_slist* grown = curl_slist_append(list.get(), line.c_str());
    if (!grown) return false;
    (void)list.release();
    list.reset(grown);
    return true;
  };
  for (const auto& [name, value] : request.headers) {
    if (!isToken(name) || !isHeaderValue(value)) return std::unexpected("Ungültiger Header: " + name);
    // "Name;" is curl's spelling of a header with an empty value ("Name:" would remove it).
    if (!append(value.empty() ? name + ";" : name + ": " + value)) return std::unexpected("Zu wenig Speicher");
  }
  // Only what the page set goes out: no "Expect: 100-continue", and no form content
  // type that curl would otherwise add to a body.
  if (!hasHeader(request.headers, "Expect") && !append("Expect:")) return std::unexpected("Zu wenig Speicher");
  if (carriesBody(request) && !hasHeader(request.headers, "Content-Type") && !append("Content-Type:"))
    return std::unexpected("Zu wenig Speicher");
  return list;
}

std::expected<std::unique_ptr<Exchange>, std::string> prepareExchange(std::uint64_t id, Request request) {
  if (!isToken(request.method)) return std::unexpected("Ungültige Methode: " + request.method);
  auto headerList = buildHeaderList(request);
  if (!headerList) return std::unexpected(headerList.error());

  auto exchange = std::make_unique<Exchange>();
  exchange->id = id;
  exchange->request = std::move(request);
  exchange->headerList = std::move(*headerList);
  exchange->easy.reset(curl_easy_init());
  CURL* easy = exchange->easy.get();
  if (!easy) return std::unexpected("Anfrage konnte nicht angelegt werden");

  const Request& req = exchange->request;
  const bool withBody = carriesBody(req);
  const std::string_view body = req.body ? std::string_view{*req.body} : std::string_view{};

  bool ok = curl_easy_setopt(easy, CURLOPT_URL, req.url.c_str()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https") == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HTTPHEADER, exchange->headerList.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeaderLine) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_HEADERDATA, exchange.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBodyBytes) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_WRITEDATA, exchange.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, exchange->errorText) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_PRIVATE, exchange.get()) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(req.timeoutMs)) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, LOW_SPEED_BYTES_PER_SECOND) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, LOW_SPEED_SECONDS) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_TCP_KEEPALIVE, 1L) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_TCP_KEEPIDLE, KEEPALIVE_IDLE_SECONDS) == CURLE_OK;
  ok = ok && curl_easy_setopt(easy, CURLOPT_TCP_KEEPINTVL, KEEPALIVE_INTERVAL_SECONDS) == CURLE_OK;
  if (req.method == "HEAD") {
    ok = ok && curl_easy_setopt(easy, CURLOPT_NOBODY, 1L) == CURLE_OK;
  } else if (withBody) {
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) == CURLE_OK;
    ok = ok && curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data()) == CURLE_OK;
  }
  // Without a custom method curl sends GET, HEAD with NOBODY, or POST once there is a body.
  const bool curlPicksMethod = req.method == "HEAD" || req.method == "POST" || (req.method == "GET" && !withBody);
  if (!curlPicksMethod) ok = ok && curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, req.method.c_str()) == CURLE_OK;
  // On a reused keep-alive connection that turns out dead, curl silently sends the
  // request again. The server may already have done the work, so a mutation always
  // gets a connection of its own: it is sent exactly once, or fails.
  if (!isSafeMethod(req.method)) ok = ok && curl_easy_setopt(easy, CURLOPT_FRESH_CONNECT, 1L) == CURLE_OK;
  if (!ok) return std::unexpected("Anfrage konnte nicht angelegt werden");
  return exchange;
}

}  // namespace

struct Transport::Impl {
  using Command = std::move_only_function<void()>;

  Impl() : multi(curl_multi_init()) {
    if (!multi) throw std::runtime_error("curl_multi_init failed");
    thread = std::thread([this] { run(); });
  }

  ~Impl() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi.get());
    thread.join();
  }

  void post(Command command) {
    {
      std::lock_guard lock(mutex);
      commands.push_back(std::move(command));
    }
    curl_multi_wakeup(multi.get());
  }

  std::uint64_t nextId() { return idCounter.fetch_add(1) + 1; }

  // --- transport thread only below ---

  void run() {
    for (;;) {
      std::vector<Command> batch;
      bool stop = false;
      {
        std::lock_guard lock(mutex);
        batch.swap(commands);
        stop = stopping;
      }
      for (auto& command : batch) command();
      if (stop) break;
      int running = 0;
      curl_multi_perform(multi.get(), &running);
      collectFinishedTransfers();
      answerWaitingCallers();
      curl_multi_poll(multi.get(), nullptr, 0, IDLE_WAIT_MS, nullptr);
    }
    while (!exchanges.empty()) retire(exchanges.begin(), std::string{CANCELLED});
  }

  void collectFinishedTransfers() {
    int remaining = 0;
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &remaining)) {
      if (message->msg != CURLMSG_DONE) continue;
      Exchange* exchange = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &exchange);
      const CURLcode result = message->data.result;
      exchange->finished = true;
      if (result != CURLE_OK)
        exchange->failure = failureText(*exchange, result);
      else if (!exchange->headComplete)
        exchange->failure = "Antwort ohne Kopfzeilen";
      // Hands the connection back to the pool right away; the record stays until the
      // page has read the rest of the body.
      detach(*exchange);
    }
  }

  void answerWaitingCallers() {
    for (auto it = exchanges.begin(); it != exchanges.end();) it = answer(it);
  }

  using ExchangeIt = std::map<std::uint64_t, std::unique_ptr<Exchange>>::iterator;

  // Answers the pending head or chunk callback of one exchange if there is news for it.
  ExchangeIt answer(ExchangeIt it) {
    Exchange& exchange = *it->second;
    if (exchange.onHead && exchange.headComplete) {
      exchange.bodyId = nextId();
      exchange.head.bodyId = exchange.bodyId;
      bodies.emplace(exchange.bodyId, exchange.id);
      std::exchange(exchange.onHead, nullptr)(std::move(exchange.head));
    } else if (exchange.onHead && exchange.finished) {
      auto callback = std::exchange(exchange.onHead, nullptr);
      std::string failure = exchange.failure;
      auto next = retire(it, {});
      callback(std::unexpected(std::move(failure)));
      return next;
    }

    if (!exchange.onChunk) return std::next(it);
    if (!exchange.unread.empty()) {
      Chunk chunk{std::exchange(exchange.unread, {}), exchange.finished && exchange.failure.empty()};
      auto callback = std::exchange(exchange.onChunk, nullptr);
      if (chunk.final) {
        auto next = retire(it, {});
        callback(std::move(chunk));
        return next;
      }
      resume(exchange);
      callback(std::move(chunk));
      return std::next(it);
    }
    if (!exchange.finished) return std::next(it);
    auto callback = std::exchange(exchange.onChunk, nullptr);
    std::expected<Chunk, std::string> last = exchange.failure.empty()
                                                 ? std::expected<Chunk, std::string>{Chunk{{}, true}}
                                                 : std::unexpected(exchange.failure);
    auto next = retire(it, {});
    callback(std::move(last));
    return next;
  }

  void resume(Exchange& exchange) {
    if (!exchange.paused || !exchange.easy) return;
    exchange.paused = false;
    // May hand over the held-back bytes at once, through onBodyBytes.
    curl_easy_pause(exchange.easy.get(), CURLPAUSE_CONT);
  }

  void detach(Exchange& exchange) {
    if (exchange.inMulti) curl_multi_remove_handle(multi.get(), exchange.easy.get());
    exchange.inMulti = false;
    exchange.easy.reset();
    exchange.headerList.reset();
  }

  // Removes the exchange; pending callbacks get `failure` when it is not empty.
  ExchangeIt retire(ExchangeIt it, std::string failure) {
    auto exchange = std::move(it->second);
    bodies.erase(exchange->bodyId);
    auto next = exchanges.erase(it);
    detach(*exchange);
    if (failure.empty()) return next;
    if (exchange->onHead) exchange->onHead(std::unexpected(failure));
    if (exchange->onChunk) exchange->onChunk(std::unexpected(failure));
    return next;
  }

  ExchangeIt findByBody(std::uint64_t bodyId) {
    const auto body = bodies.find(bodyId);
    return body == bodies.end() ? exchanges.end() : exchanges.find(body->second);
  }

  void add(std::unique_ptr<Exchange> exchange) {
    const auto id = exchange->id;
    exchanges.emplace(id, std::move(exchange));
  }

  void send(std::uint64_t requestId, HeadCallback done) {
    const auto it = exchanges.find(requestId);
    if (it == exchanges.end()) return done(std::unexpected("Unbekannte Anfrage"));
    Exchange& exchange = *it->second;
    if (exchange.inMulti || exchange.finished) return done(std::unexpected("Anfrage wurde bereits gesendet"));
    if (curl_multi_add_handle(multi.get(), exchange.easy.get()) != CURLM_OK) {
      retire(it, {});
      return done(std::unexpected("Anfrage konnte nicht gestartet werden"));
    }
    exchange.inMulti = true;
    exchange.onHead = std::move(done);
  }

  void readChunk(std::uint64_t bodyId, ChunkCallback done) {
    const auto it = findByBody(bodyId);
    if (it == exchanges.end()) return done(std::unexpected("Unbekannter Antwortinhalt"));
    if (it->second->onChunk) return done(std::unexpected("Antwortinhalt wird bereits gelesen"));
    it->second->onChunk = std::move(done);
  }

  void cancel(ExchangeIt it) {
    if (it != exchanges.end()) retire(it, std::string{CANCELLED});
  }

  std::mutex mutex;
  std::vector<Command> commands;  // guarded by mutex
  bool stopping = false;          // guarded by mutex
  std::atomic<std::uint64_t> idCounter{0};
  MultiPtr multi;
  std::map<std::uint64_t, std::unique_ptr<Exchange>> exchanges;  // by request id
  std::map<std::uint64_t, std::uint64_t> bodies;                 // body id -> request id
  std::thread thread;
};

Transport::Transport() {
  initCurlOnce();
  impl_ = std::make_unique<Impl>();
}

Transport::~Transport() = default;

std::expected<std::uint64_t, std::string> Transport::open(Request request) {
  if (std::string refusal = scopeRefusal(request.url); !refusal.empty()) return std::unexpected(std::move(refusal));
  const std::uint64_t id = impl_->nextId();
  auto exchange = prepareExchange(id, std::move(request));
  if (!exchange) return std::unexpected(exchange.error());
  impl_->post([impl = impl_.get(), exchange = std::move(*exchange)]() mutable { impl->add(std::move(exchange)); });
  return id;
}

void Transport::send(std::uint64_t requestId, HeadCallback done) {
  impl_->post(
      [impl = impl_.get(), requestId, done = std::move(done)]() mutable { impl->send(requestId, std::move(done)); });
}

void Transport::readChunk(std::uint64_t bodyId, ChunkCallback done) {
  impl_->post(
      [impl = impl_.get(), bodyId, done = std::move(done)]() mutable { impl->readChunk(bodyId, std::move(done)); });
}

void Transport::cancelRequest(std::uint64_t requestId) {
  impl_->post([impl = impl_.get(), requestId] { impl->cancel(impl->exchanges.find(requestId)); });
}

void Transport::cancelBody(std::uint64_t bodyId) {
  impl_->post([impl = impl_.get(), bodyId] { impl->cancel(impl->findByBody(bodyId)); });
}

void Transport::cancelAll() {
  impl_->post([impl = impl_.get()] {
    while (!impl->exchanges.empty()) impl->cancel(impl->exchanges.begin());
  });
}

}  // namespace quarlon::http
