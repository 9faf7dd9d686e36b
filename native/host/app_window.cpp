#include "app_window.h"

#include <string>

#include "asset_scheme.h"
#include "bridge_script.h"
#include "build_config.h"

namespace quarlon {

namespace {

/** Web data (page storage for the per-device store) lives in the application's data folder. */
WebKitWebsiteDataManager* createDataManager() {
  g_autofree gchar* dataDir = g_build_filename(g_get_user_data_dir(), build::APP_ID, "webview", nullptr);
  g_autofree gchar* cacheDir = g_build_filename(g_get_user_cache_dir(), build::APP_ID, "webview", nullptr);
  return webkit_website_data_manager_new("base-data-directory", dataDir, "base-cache-directory", cacheDir, nullptr);
}

void onAutomationStarted(WebKitWebContext*, WebKitAutomationSession* session, gpointer view) {
  g_autoptr(WebKitApplicationInfo) info = webkit_application_info_new();
  webkit_application_info_set_name(info, "quarlon_wms");
  webkit_automation_session_set_application_info(session, info);
  // Tied to the view: the session never hands out a view that is gone.
  g_signal_connect_object(session, "create-web-view", G_CALLBACK(+[](WebKitAutomationSession*, gpointer v) {
                            return static_cast<WebKitWebView*>(v);
                          }),
                          view, G_CONNECT_DEFAULT);
}

/**
 * Navigations stay inside the app (a reload included); anything else, a link, a script's
 * `location`, a dropped file or link, or a new window, opens nowhere.
 */
gboolean onDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE) return FALSE;  // the default: show what was allowed
  WebKitNavigationAction* action =
      webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const gchar* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION && isAppAddress(uri)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

}  // namespace

WebKitWebContext* AppWindow::createWebContext(bool automation) {
  g_autoptr(WebKitWebsiteDataManager) data = createDataManager();
  WebKitWebContext* context = webkit_web_context_new_with_website_data_manager(data);
  // Documents come from memory and server calls from the native transport: no HTTP cache.
  webkit_web_context_set_cache_model(context, WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
  webkit_web_context_set_automation_allowed(context, automation);
  registerAssetScheme(context);
  return context;
}

AppWindow::AppWindow(GtkApplication* app, const AppConfig& config, bridge::Dispatcher& dispatcher,
                     http::Transport& transport, bool automation)
    : startUri_(config.startUri) {
  // The engine draws its own controls (select popups, scroll bars, context menus) with the GTK
  // theme: its dark variant matches the station's dark pages.
  g_object_set(gtk_settings_get_default(), "gtk-application-prefer-dark-theme", TRUE, nullptr);
  window_ = GTK_WINDOW(gtk_application_window_new(app));
  gtk_window_set_title(window_, config.title.c_str());
  gtk_window_set_decorated(window_, FALSE);
  gtk_window_set_default_size(window_, config.width, config.height);
  GdkGeometry minimum{};
  minimum.min_width = config.minWidth;
  minimum.min_height = config.minHeight;
  gtk_window_set_geometry_hints(window_, nullptr, &minimum, GDK_HINT_MIN_SIZE);
  gtk_widget_set_name(GTK_WIDGET(window_), "main");

  g_autoptr(WebKitWebContext) context = createWebContext(automation);
  g_autoptr(WebKitUserContentManager) content = webkit_user_content_manager_new();
  std::string pageKey = newPageKey();
  const std::string script = bridgeScript(config.version, pageKey);
  g_autoptr(WebKitUserScript) userScript =
      webkit_user_script_new(script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
  webkit_user_content_manager_add_script(content, userScript);

  // The station draws forms and lists: software rendering keeps the GL stack (and its
  // memory) out of both processes.
  g_autoptr(WebKitSettings) settings = webkit_settings_new();
  webkit_settings_set_hardware_acceleration_policy(settings, WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  webkit_settings_set_enable_webgl(settings, FALSE);
  view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                                       "settings", settings, "is-controlled-by-automation", automation, nullptr));
  if (automation) {
    g_signal_connect_object(context, "automation-started", G_CALLBACK(onAutomationStarted), view_, G_CONNECT_DEFAULT);
  }
  gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));

  // The window shows the app and nothing else: no other address, no engine menu.
  g_signal_connect(view_, "decide-policy", G_CALLBACK(onDecidePolicy), nullptr);
  g_signal_connect(
      view_, "context-menu",
      G_CALLBACK(+[](WebKitWebView*, WebKitContextMenu*, GdkEvent*, WebKitHitTestResult*, gpointer) { return TRUE; }),
      nullptr);

  bridge_ = std::make_unique<Bridge>(window_, view_, std::move(pageKey), dispatcher, transport);
  resized_ = SignalConnection(window_, "configure-event",
                              G_CALLBACK(+[](GtkWidget*, GdkEventConfigure* event, gpointer data) -> gboolean {
                                auto* self = static_cast<AppWindow*>(data);
                                if (event->width != self->width_ || event->height != self->height_) {
                                  self->width_ = event->width;
                                  self->height_ = event->height;
                                  self->bridge_->notifyResized();
                                }
                                return FALSE;
                              }),
                              this);
}

void AppWindow::present() {
  webkit_web_view_load_uri(view_, startUri_.c_str());
  gtk_widget_show_all(GTK_WIDGET(window_));
  gtk_window_present(window_);
}

void AppWindow::raise() { gtk_window_present(window_); }

}  // namespace quarlon
