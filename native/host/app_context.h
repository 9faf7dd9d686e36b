#pragma once
#include <expected>
#include <string>

namespace quarlon {

/** Fixed at build time: what the window and the page are made of. */
struct AppConfig {
  std::string productName;
  std::string version;
  std::string appId;
  std::string title;
  int width;
  int height;
  int minWidth;
  int minHeight;
  std::string startUri;
};

struct AppContext {
  AppConfig config;
};

/**
 * Builds the context and checks the compiled-in application: the start document
 * must be present and decode. Runs on the 8 MiB start-up thread.
 */
std::expected<AppContext, std::string> buildAppContext();

}  // namespace quarlon
